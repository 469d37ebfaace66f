#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/properties/PropertyPage.h"

class QLineEdit;
class QWidget;

namespace kelvarin {

// The caption of every message box the program shows.
inline constexpr char kMessageCaption[] = "Kelvarin";

// The standard messages of fields that refuse what they hold.
QString IntegerMessage();
QString MaxCharsMessage(int limit);

// An edit that takes digits only, as the integer fields of the pages do.
QLineEdit* MakeDigitsEdit(QWidget* parent);
// An edit that turns what is typed into upper case.
QLineEdit* MakeUpperCaseEdit(QWidget* parent);

// The field's value, or a refusal when it is empty or too large.
std::optional<int> FieldInt(const QLineEdit* field);
std::optional<PageRefusal> RefuseUnlessInt(QLineEdit* field);
std::optional<PageRefusal> RefuseIfLonger(QLineEdit* field, int limit);

// Settings texts are single bytes; fields show them as Latin-1.
QString FromSetting(std::string_view bytes);
std::string ToSetting(const QString& text);

// Message boxes with the program's caption.
void ShowError(QWidget* parent, const QString& text);
// A field's refusal, as the standard field checks show it.
void ShowWarning(QWidget* parent, const QString& text);
bool AskYesNo(QWidget* parent, const QString& text);

}  // namespace kelvarin
