#pragma once

namespace vantrel {

// Keeps the large blocks the program paints with (a window's backing store, chart and graph images)
// in the heap once freed, for the next one to reuse. By default each such block is mapped afresh
// from the system and handed back when freed, and every page of a fresh mapping faults on first
// touch: on a tall page that is thousands of faults, tens of milliseconds, in each first paint.
// Call first thing in the process; calling it again changes nothing.
void keepLargeBlocksForReuse();

} // namespace vantrel
