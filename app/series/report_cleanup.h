#pragma once
// The clean-up of a calibration report as the balance sends it: the DOS degree sign becomes the
// Windows one, a line "D" (or a line's final "D") becomes the date, ESC "C" at a line's end
// becomes a blank and the time, and every other ESC goes. The replacements run in this order
// until the text no longer changes, which for the balance's reports is after one pass.
#include <QDateTime>
#include <QString>

QString CleanReport(const QString& text, const QDateTime& now);
