#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace leading_edge {

// A typed value starts at the screen's leading edge whatever its script: left alone, Qt
// lines up a Latin name, a code or digits in an Arabic field at the left. Call again when
// the language changes.
void alignValue(QLineEdit *edit);
void alignValue(QPlainTextEdit *edit);

} // namespace leading_edge
