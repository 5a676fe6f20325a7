#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The canonical A-share code: six digits, a point and the exchange suffix SH, SZ or BJ ("600519.SH").
// Pure functions, safe from any thread.
namespace AShareSymbol {

// The canonical code when the text is a recognised form (sz000001, SH600519, 600519.ss, 600519, and
// the exchange before and after alike: SH600519.SH),
// otherwise the text trimmed, upper-cased and with ".SS" read as ".SH". An explicit suffix is kept
// whichever exchange the digits point to.
std::string normalize(std::string_view text);

// Whether the text is a canonical code as it stands ("600519.SH"; not "600519", "600519.sh" or "").
bool isCanonical(std::string_view text);

// The canonical codes named in free text, each once, in order of first appearance. A run of seven
// or more digits names none, nor do digits between two different exchanges (SZ600519.SH); a prefix
// or suffix counts only all upper- or all lower-case.
std::vector<std::string> codes(std::string_view text);

// Every canonical code named in free text, in order, a code named twice listed twice.
std::vector<std::string> namedCodes(std::string_view text);

// The stretches of free text between the codes it names, in order, empty ones left out: what
// namedCodes passes over. A match that names no code (SZ600519.SH) stays part of them.
std::vector<std::string_view> textBesideCodes(std::string_view text);

} // namespace AShareSymbol

} // namespace vantrel
