#include "toolkit/MaskedLineEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The balloon sits this far below the middle of the field.
constexpr int kBalloonDrop = 4;

}  // namespace

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { OnTextUpdate(); });
}

MaskedLineEdit::~MaskedLineEdit() { RemoveBalloon(); }

void MaskedLineEdit::SetMask(const QString& mask) {
  model_.SetMask(ToBytes(mask));
  setText(QString());
}

void MaskedLineEdit::SetText(const QString& text) {
  const std::size_t caret = model_.SetText(ToBytes(text));
  setText(FromBytes(model_.Text()));
  setCursorPosition(static_cast<int>(caret));
}

QWidget* MaskedLineEdit::Balloon() const { return balloon_.data(); }

void MaskedLineEdit::keyPressEvent(QKeyEvent* event) {
  RemoveBalloon();
  MaskKey key = MaskKey::Other;
  if (event->key() == Qt::Key_Delete) key = MaskKey::Delete;
  if (event->key() == Qt::Key_Backspace) key = MaskKey::Backspace;
  model_.OnKeyDown(key);
  QLineEdit::keyPressEvent(event);
}

void MaskedLineEdit::focusOutEvent(QFocusEvent* event) {
  RemoveBalloon();
  QLineEdit::focusOutEvent(event);
}

void MaskedLineEdit::OnTextUpdate() {
  const MaskUpdate update =
      model_.OnTextUpdate(ToBytes(text()), static_cast<std::size_t>(cursorPosition()));
  const QString shown = FromBytes(update.text);
  if (shown != text()) setText(shown);
  setCursorPosition(static_cast<int>(update.caret));
  if (update.refusedAt) ShowBalloon(*update.refusedAt);
}

void MaskedLineEdit::ShowBalloon(std::size_t position) {
  QApplication::beep();
  RemoveBalloon();

  auto* balloon = new QFrame(this, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
  balloon->setFrameShape(QFrame::Box);
  balloon->setObjectName(QStringLiteral("maskBalloon"));
  // The operator goes on typing in the field: the balloon must not take the focus.
  balloon->setAttribute(Qt::WA_ShowWithoutActivating);
  auto* row = new QHBoxLayout(balloon);
  auto* icon = new QLabel(balloon);
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  auto* title = new QLabel(tr("Unacceptable Character"), balloon);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* text = new QLabel(FromBytes(model_.RefusalText(position)), balloon);
  text->setObjectName(QStringLiteral("maskBalloonText"));
  column->addWidget(title);
  column->addWidget(text);
  row->addLayout(column);
  balloon->setAccessibleName(title->text());
  balloon->setAccessibleDescription(text->text());

  // Under the refused position: the field's left edge plus one average
  // character width per position, a little below the field's middle.
  const int x = static_cast<int>(position + 1) * fontMetrics().averageCharWidth();
  balloon->adjustSize();
  balloon->move(mapToGlobal(QPoint(x, height() / 2 + kBalloonDrop)));
  balloon->show();
  balloon_ = balloon;
}

void MaskedLineEdit::RemoveBalloon() {
  if (balloon_) delete balloon_.data();
  balloon_ = nullptr;
}

}  // namespace kelvarin
