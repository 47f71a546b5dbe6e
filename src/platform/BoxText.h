#pragma once
// A message box's text broken into lines that fit the box. Qt's box wraps only at blanks, so a
// long path, which has none, would run past the box's edge and be cut.

class QFontMetrics;
class QString;

// Each line at most `width` pixels wide in `metrics`: a line too wide breaks after the last
// blank or path separator that fits, else at the width. Only line ends are added.
QString wrapForBox(const QString& text, const QFontMetrics& metrics, int width);
