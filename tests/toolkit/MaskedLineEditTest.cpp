#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "support/QtPrint.h"
#include "toolkit/MaskedLineEdit.h"

namespace kelvarin {
namespace {

const QString kLatitudeMask = QStringLiteral("[NS] [0-9][0-9]\u00B0[0-9][0-9].[0-9][0-9]'");

class MaskedFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field_ = new MaskedLineEdit(&window_);
    other_ = new QLineEdit(&window_);
    window_.show();
    field_->SetMask(kLatitudeMask);
    field_->SetText(
        QStringLiteral("N049\u00B0"
                       "03.50'"));
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    field_->setFocus();
  }
  QWidget window_;
  MaskedLineEdit* field_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST_F(MaskedFieldTest, TypesOverBlanksAndRefusesWithABalloon) {
  EXPECT_EQ(field_->text(), QStringLiteral("N 49\u00B0"
                                           "03.50'"));
  EXPECT_EQ(field_->cursorPosition(), 11);

  field_->setCursorPosition(0);
  QTest::keyClicks(field_, QStringLiteral("S"));
  EXPECT_EQ(field_->text(), QStringLiteral("S 49\u00B0"
                                           "03.50'"));
  EXPECT_EQ(field_->cursorPosition(), 2);

  QTest::keyClicks(field_, QStringLiteral("x"));
  EXPECT_EQ(field_->text(), QStringLiteral("S 49\u00B0"
                                           "03.50'"));
  EXPECT_EQ(field_->cursorPosition(), 2);
  ASSERT_NE(field_->Balloon(), nullptr);
  EXPECT_EQ(field_->Balloon()->findChild<QLabel*>(QStringLiteral("maskBalloonText"))->text(),
            QStringLiteral("You can Only Type [0123456789] here."));

  // The next key takes the balloon away, and is handled as usual.
  QTest::keyClick(field_, Qt::Key_Delete);
  EXPECT_EQ(field_->Balloon(), nullptr);
  EXPECT_EQ(field_->text(), QStringLiteral("S _9\u00B0"
                                           "03.50'"));
  EXPECT_EQ(field_->cursorPosition(), 3);

  field_->setCursorPosition(5);
  QTest::keyClick(field_, Qt::Key_Backspace);
  EXPECT_EQ(field_->text(), QStringLiteral("S _9\u00B0"
                                           "03.50'"));
  EXPECT_EQ(field_->cursorPosition(), 4);
}

TEST_F(MaskedFieldTest, BalloonGoesWithTheFocusAndWithTheField) {
  field_->setCursorPosition(3);
  QTest::keyClicks(field_, QStringLiteral("x"));
  ASSERT_NE(field_->Balloon(), nullptr);
  other_->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(field_->Balloon(), nullptr);

  field_->setFocus();
  QTest::keyClicks(field_, QStringLiteral("x"));
  QPointer<QWidget> balloon = field_->Balloon();
  ASSERT_FALSE(balloon.isNull());
  delete field_;
  EXPECT_TRUE(balloon.isNull());
}

}  // namespace
}  // namespace kelvarin
