#pragma once

// A button whose dialog is open opens no second copy of it, however it is pressed. The
// mouse and the keys cannot reach a button behind an open dialog, but a screen reader's
// or voice control's press does: the button then clicked again and its dialog opened a
// second time over the first. The dialog window or card a button's press opens is noted
// with the button; while it is open, what the same button's press opens is not shown (it
// closes at once, as if dismissed) and the open one comes to the front. Installed once,
// by the router.
namespace one_copy {

void guardDialogButtons();

} // namespace one_copy
