#pragma once

// What the property page tests share: a sheet on a settings file in a
// temporary directory, finding controls the way the operator does (by the
// text of their label or button), and answering the modal boxes they open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/IniSettingsStore.h"
#include "desktop/properties/PropertySheet.h"
#include "desktop/properties/PropertyPage.h"
#include "support/QtPrint.h"

namespace kelvarin::test {

// Calls `act` with the next modal window that opens on top of the one active
// now (a message box or a dialog), from inside that window's own loop.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, before, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before.data()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

// What a message box said, and the button that answered it.
struct BoxSeen {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with `button` and records it in `seen`.
inline void AnswerBox(BoxSeen& seen, QMessageBox::StandardButton button = QMessageBox::Ok) {
  WhenModal([&seen, button](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->metaObject()->className()
                            << " " << modal->windowTitle().toStdString();
    seen = {box->windowTitle(), box->text(), box->icon()};
    box->button(button)->click();
  });
}

// The field whose label (its buddy) reads `label`.
template <typename Field = QLineEdit>
Field* Labelled(QWidget* page, const QString& label) {
  for (QLabel* candidate : page->findChildren<QLabel*>()) {
    if (candidate->text() == label && candidate->buddy()) {
      if (auto* field = qobject_cast<Field*>(candidate->buddy())) return field;
    }
  }
  ADD_FAILURE() << "no field labelled " << label.toStdString();
  return nullptr;
}

template <typename Button = QAbstractButton>
Button* Titled(QWidget* page, const QString& text) {
  for (Button* button : page->findChildren<Button*>()) {
    if (button->text() == text) return button;
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// Clicks a button where it reacts: a check box or radio button on its
// indicator (its middle may lie beyond its text), anything else in its middle.
inline void Click(QAbstractButton* button) {
  if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  } else {
    QTest::mouseClick(button, Qt::LeftButton);
  }
}

// Replaces a field's text by typing, as the operator would.
inline void Retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

inline QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("Kelvarin.conf"));
    store_ = std::make_unique<IniSettingsStore>(path_);
  }

  void Open(std::vector<std::string> ports = {"Port A 144.800", "Port B 432.500"}) {
    sheet_ = std::make_unique<PropertySheet>(*store_, ports);
    sheet_->show();
  }

  template <typename Page>
  Page* Show(const QString& title) {
    EXPECT_TRUE(sheet_->SelectTitle(title)) << title.toStdString();
    auto* page = qobject_cast<Page*>(sheet_->CurrentPage());
    EXPECT_NE(page, nullptr) << title.toStdString();
    return page;
  }

  // OK: true when the sheet closed.
  bool Confirm() {
    sheet_->accept();
    return sheet_->result() == QDialog::Accepted && !sheet_->isVisible();
  }

  // The settings as a fresh reader of the file sees them.
  IniSettingsStore File() const { return IniSettingsStore(path_); }
  int Int(std::string_view key, int def = -999) const {
    return File().GetProfileInt(kSettingsSection, key, def);
  }
  std::string Text(std::string_view key, std::string_view def = "<missing>") const {
    return File().GetProfileString(kSettingsSection, key, def);
  }
  bool FileExists() const { return QFile::exists(path_); }

  // Keys of the file in the order they stand there, without those of the
  // Packet Engine page, which is on show (and so writes) from the start.
  std::vector<std::string> KeyOrder() const {
    QFile file(path_);
    std::vector<std::string> keys;
    if (!file.open(QIODevice::ReadOnly)) return keys;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype eq = line.indexOf('=');
      const std::string key = eq > 0 ? line.left(eq).trimmed().toStdString() : std::string();
      if (!key.empty() && key != "ComputerName" && key != "Port") keys.push_back(key);
    }
    return keys;
  }

  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<IniSettingsStore> store_;
  std::unique_ptr<PropertySheet> sheet_;
};

}  // namespace kelvarin::test
