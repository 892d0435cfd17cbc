#pragma once

#include <QtGlobal>

// How a keyboard-wedge barcode scanner is told from a person at the keyboard: a scanner
// types a code's characters a few milliseconds apart and ends it with Enter. A person,
// however quick, does not keep that pace for more than a key or two (a roll-over), and an
// auto-type tool that keeps it ends with no Enter.
namespace scan_pace {

// At most this between two characters of a code.
constexpr qint64 kScannerGapMs = 30;
// Characters at a scanner's pace before an Enter makes them a code.
constexpr int kCodeMinLength = 3;
// Keys further apart than this belong to different codes.
constexpr qint64 kCodeGapMs = 500;

} // namespace scan_pace
