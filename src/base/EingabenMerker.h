#pragma once
// What a form's inputs held when it was shown, so that leaving it asks "speichern?" only
// after a change; and the question itself with a way back.
#include <QString>

#include <functional>

class QWidget;

namespace qdbase {

// Notes the values of form's inputs (edits, boxes, lists of choices, spin boxes, sliders).
// A form is noted when it is shown.
void merkeEingaben(QWidget &form);
// True when an input noted before holds another value now (inputs made later do not count),
// and for a form never noted.
bool eingabenGeaendert(const QWidget &form);

// Escape on a form keeps it open when this property is true: main windows and editors that
// use the key themselves.
inline constexpr const char *kEscapeBleibt = "qdEscapeBleibt";

// Leaving a form through Escape or its close box asks "Änderungen speichern?" once an input
// changed. A form whose Escape is itself the answer (a message, a chooser, a search) sets this
// property, and so does a form that asks with a question of its own.
inline constexpr const char *kVerlassenOhneFrage = "qdVerlassenOhneFrage";
// An input that holds nothing to keep (a search field): not noted.
inline constexpr const char *kKeineEingabe = "qdKeineEingabe";

} // namespace qdbase

// The answer to "save the changes?" when leaving a form.
enum class SpeichernAntwort { Speichern, Verwerfen, Zurueck };

// "Ja", "Nein" and "Abbrechen" with "Ja" as the default; Escape leads back to the form.
SpeichernAntwort qvSpeichernFrage(const QString &caption, const QString &frage);

// "Änderungen speichern?" in the caption of a changed form that is being left: true when it may
// go. "Nein" lets it go, "Abbrechen" keeps it, "Ja" runs speichern, whose answer says whether
// the form goes on closing (false when saving closes it itself or keeps it open).
bool qvVerlassenNachFrage(const QString &caption, const std::function<bool()> &speichern);
