// The switch of the drawing caches in this folder.
//
// The window is quick on an old classroom computer because of five caches, each of which
// draws the very pixels the toolkit's own path draws:
//   boxtext.h         a box's new text goes in without setPlainText's relayouts;
//   glyphwarmup.h     the test's texts and the controls' states drawn off screen ahead;
//   keptframestyle.h  frames, line-edit panels and buttons drawn once for each state;
//   bandedstyle.h     tall scroll bars drawn in bands and kept;
//   programstyle.h    the menu bar's extension icon read only when it is shown.
// Each header says what it saves and how its pixels are proven equal to the toolkit's.
//
// Turned off, the window draws through the toolkit alone, so pixels and time can be compared:
// at build time with -DDLT_PAINT_CACHES=OFF, or for one start with DLT_PAINT_CACHES=off in
// the environment (a set-group-id start drops the environment, and with it this variable).
// tests/app/tst_paintcaches runs the same student with them and without them and compares
// every screen.
#pragma once

namespace dlt::PaintCaches {

// Whether windows made from now on draw through the caches: the build's default unless the
// environment says "off" or "0" (or "on", "1").
bool Enabled();
// Overrides Enabled() for windows made from now on: tests compare both ways in one process.
void SetEnabled(bool enabled);

} // namespace dlt::PaintCaches
