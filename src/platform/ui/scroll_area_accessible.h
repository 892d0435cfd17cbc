#pragma once

// Scroll areas as screen readers see them: the viewport, then each scroll bar and the
// corner while they show, as the toolkit lists them. A reader counts the children and
// then asks for them one by one; a bar may hide in between (the page under it was
// swapped), so an index past the end answers nothing. The toolkit's own answer reads
// past the end of its list and hands the bridge a pointer to nothing.
namespace scroll_area_accessible {

// Makes every scroll area answer this way (once per process).
void install();

} // namespace scroll_area_accessible
