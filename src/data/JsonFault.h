#pragma once

namespace vantrel {

// Why an answer could not be read as a whole, as the interface words it: a text that is no JSON at
// all, or an envelope that parsed but brings no data.
enum class JsonFault {
    none, // it parsed; the failure lies in what it holds
    empty, // no text, or only white space
    tooDeep, // nested deeper than the parser follows
    notUtf8, // not valid UTF-8
    malformed, // not JSON: brackets, commas, quotes, numbers or literals wrong
    other, // the parser failed for another reason; only the error's text says which
    noData, // the envelope succeeded but carries no data
};

} // namespace vantrel
