// Translating windows: a widget, menu or action carries its language id and English text in
// dynamic properties; TranslateForm walks a window and sets every text from the current
// language, the English text where the language file has none.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace gs {

// Gives the object its id; its current texts become the defaults (caption, hint).
void SetLangId(QObject* object, quint16 id);
// Sets every text of window and of what it contains; the window's title too.
void TranslateForm(QWidget* window);
// The caption for an id with an English default ("|" becomes a line break).
QString LangCaption(quint16 id, const char16_t* english);

} // namespace gs
