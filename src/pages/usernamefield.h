#pragma once
// The screen-name field's check, run on every change of its text (typed,
// pasted or set): every "@" and the blanks at both ends go at once, the
// caret goes to the end; a text that is then no screen name (letters,
// digits and "_", at most 15) empties the field and says so.
//
// Thread: GUI thread only.

class QLineEdit;

void checkUserNameField(QLineEdit &field);
