#pragma once
// Text typed into a widget as keys, one key a character, as a user types it.

#include <QString>
#include <QTest>
#include <QWidget>

namespace typed_keys {

// Qt's test keys name ASCII characters only; any other comes as its text.
inline void type_text(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(&widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace typed_keys
