/*
 * Words the notice for a set-aside file; a recorded destination decides both the format and the
 * path filled in.
 */
#include "models/SetAsideFile.h"

#include "models/L10nStrings.h"

namespace vantrel {

std::string setAsideNotice(const SetAsideFile& file, std::string_view movedFormat, std::string_view keptFormat)
{
    if (file.movedTo)
        return L10nStrings::fill(movedFormat, {file.movedTo->string()});
    return L10nStrings::fill(keptFormat, {file.file.string()});
}

} // namespace vantrel
