// The heard table's refresh: stations leave, arrive and change places from
// one refresh to the next, and the model must tell its views each change in
// a way they can follow (Qt's model tester checks every signal), with the
// rows that stay keeping their persistent indexes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QStringList>

#include "desktop/statistics/HeardTableModel.h"

namespace kelvarin {
namespace {

QStringList g_modelFaults;

void RecordModelFaults(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (QByteArray(context.category) == "qt.modeltest") g_modelFaults << text;
}

struct Station {
  const char* call;
  std::size_t list;
  std::int64_t lastMs;
};

std::vector<HeardRow> Rows(const std::vector<Station>& stations) {
  std::vector<HeardRow> rows;
  for (const Station& s : stations) {
    HeardRow row;
    row.list = s.list;
    row.entry.call = s.call;
    row.entry.lastMs = s.lastMs;
    row.entry.count = 1;
    rows.push_back(row);
  }
  return rows;
}

QStringList Shown(const HeardTableModel& model) {
  QStringList calls;
  for (int row = 0; row < model.rowCount(); ++row) {
    calls << model.index(row, HeardTableModel::kCall).data().toString() + "/" +
                 model.index(row, HeardTableModel::kPort).data().toString();
  }
  return calls;
}

TEST(HeardTableModelTest, RefreshesTellViewsEachChangeAndKeepPersistentRows) {
  g_modelFaults.clear();
  const QtMessageHandler previous = qInstallMessageHandler(RecordModelFaults);
  HeardTableModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  model.SetListNames({QStringLiteral("Port1"), QStringLiteral("APRS-IS")});

  const struct {
    std::vector<Station> stations;
    QStringList shown;  // latest first
  } kSteps[] = {
      {{{"A", 0, 1}, {"B", 0, 2}, {"C", 0, 3}, {"D", 0, 4}, {"E", 0, 5}},
       {"E/Port1", "D/Port1", "C/Port1", "B/Port1", "A/Port1"}},
      // B and D leave (two runs), F arrives, A is heard again.
      {{{"A", 0, 7}, {"C", 0, 3}, {"E", 0, 5}, {"F", 0, 6}},
       {"A/Port1", "F/Port1", "E/Port1", "C/Port1"}},
      // The same call on the other list is another station; the top rows leave.
      {{{"C", 0, 3}, {"C", 1, 8}, {"E", 0, 5}}, {"C/APRS-IS", "E/Port1", "C/Port1"}},
      // Nothing changes but the values.
      {{{"C", 0, 3}, {"C", 1, 9}, {"E", 0, 5}}, {"C/APRS-IS", "E/Port1", "C/Port1"}},
      // Everyone but C on Port1 leaves, from both ends.
      {{{"C", 0, 3}}, {"C/Port1"}},
  };
  QPersistentModelIndex watched;
  for (std::size_t step = 0; step < std::size(kSteps); ++step) {
    model.SetRows(Rows(kSteps[step].stations));
    EXPECT_EQ(Shown(model), kSteps[step].shown) << "step " << step;
    if (step == 0) watched = model.index(2, HeardTableModel::kCall);  // C on Port1
    ASSERT_TRUE(watched.isValid()) << "step " << step;
    EXPECT_EQ(watched.data().toString(), QStringLiteral("C")) << "step " << step;
    EXPECT_EQ(model.index(watched.row(), HeardTableModel::kPort).data().toString(),
              QStringLiteral("Port1"));
  }

  // Filtering and sorting go the same way.
  model.SetRows(Rows({{"K1AB", 0, 1}, {"K2CD", 0, 2}, {"W1AB", 1, 3}}));
  model.SetFilter(QStringLiteral("ab"));
  EXPECT_EQ(Shown(model), (QStringList{"W1AB/APRS-IS", "K1AB/Port1"}));
  model.sort(HeardTableModel::kCall, Qt::AscendingOrder);
  EXPECT_EQ(Shown(model), (QStringList{"K1AB/Port1", "W1AB/APRS-IS"}));
  model.SetFilter({});
  EXPECT_EQ(Shown(model), (QStringList{"K1AB/Port1", "K2CD/Port1", "W1AB/APRS-IS"}));
  model.SetRows({});
  EXPECT_EQ(model.rowCount(), 0);

  qInstallMessageHandler(previous);
  EXPECT_EQ(g_modelFaults.join('\n').toStdString(), "");
}

}  // namespace
}  // namespace kelvarin
