// Narrowing a drop-down list of 10,000 customers by pinyin after each typed letter, as the
// finder does it (the matching and the popup's list), beside the bare floor of the same typing:
// a case-insensitive substring test of every name. Target: 5 ms a letter.

#include "BenchApplication.h"
#include "BenchLedger.h"
#include "widgets/FormParts.h"
#include "widgets/PinyinFinder.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {
constexpr int Customers = 10000;
constexpr double TargetMs = 5.0;
constexpr int Runs = 20;

// Names of two to eight characters from the characters firms' names are made of.
QStringList customerNames()
{
    const QString pool = QStringLiteral("东方电子科技工商银行建设长城贸易重庆华夏新世纪天地宏达鑫源恒通"
                                        "金利发展实业有限公司集团商店超市酒店餐饮物流运输医药机械五金");
    QRandomGenerator random(20261211);
    QStringList names;
    names.reserve(Customers);
    for (int i = 0; i < Customers; ++i) {
        QString name;
        const int length = 2 + int(random.bounded(7));
        for (int c = 0; c < length; ++c)
            name.append(pool.at(random.bounded(int(pool.size()))));
        names.append(name);
    }
    return names;
}
} // namespace

int main(int argc, char **argv)
{
    Bench::WindowedApplication app(argc, argv);
    const QStringList names = customerNames();
    QWidget window;
    QComboBox *combo = MakeComboBox(&window, "ComboBox5", true);
    combo->addItems(names);
    window.show();
    PinyinFinder *finder = combo->findChild<PinyinFinder *>();
    finder->matchesOf(QStringLiteral("a")); // the names' keys, made once when the list is loaded

    bool ok = true;
    std::printf("%d customers, the best of %d runs a letter\n", Customers, Runs);
    bool met = true;
    for (const QString typed : {QStringLiteral("d"), QStringLiteral("df"), QStringLiteral("dfd"),
             QStringLiteral("dfdz"), QStringLiteral("dongfang"), QStringLiteral("东方")}) {
        int offered = 0;
        const double narrow = Bench::BestOf(
            Runs,
            [&] {
                finder->narrow(typed);
                offered = int(finder->matchesOf(typed).size());
                return true;
            },
            &ok);
        const double floor = Bench::BestOf(
            Runs,
            [&] {
                int found = 0;
                for (const QString &name : names)
                    found += name.contains(typed, Qt::CaseInsensitive);
                return found >= 0;
            },
            &ok);
        met = met && narrow <= TargetMs;
        std::printf("  typed %-10s %5d offered: %6.2f ms (floor, a substring test: %5.2f ms)\n",
            qPrintable(typed), offered, narrow, floor);
    }
    const double keys = Bench::BestOf(
        5,
        [&] {
            combo->addItem(QStringLiteral("新客户"));
            combo->removeItem(combo->count() - 1);
            finder->matchesOf(QStringLiteral("x"));
            return true;
        },
        &ok);
    std::printf("  the names' keys made again after a change of the list: %.2f ms\n", keys);
    std::printf("%s (target %.0f ms a letter)\n", met ? "target met" : "TARGET MISSED", TargetMs);
    return ok ? 0 : 1;
}
