// The ui area's test classes, run one after another by tst_ui.cpp.
#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

int RunLayoutTests(int argc, char **argv);
int RunRibbonTests(int argc, char **argv);
int RunPictureScrollTests(int argc, char **argv);
int RunWidgetTests(int argc, char **argv);

// Twips computed in single precision: equal up to a hundredth of a twip.
inline bool NearlyEqual(double a, double b)
{
    return qAbs(a - b) < 0.01;
}

inline bool NearlyEqual(const QRectF &a, const QRectF &b)
{
    return NearlyEqual(a.left(), b.left()) && NearlyEqual(a.top(), b.top())
        && NearlyEqual(a.width(), b.width()) && NearlyEqual(a.height(), b.height());
}

inline QString Describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

#define COMPARE_RECT(actual, expected)                                                             \
    QVERIFY2(NearlyEqual(QRectF(actual), QRectF(expected)),                                        \
             qPrintable(QStringLiteral(#actual " is %1, expected %2")                             \
                            .arg(Describe(QRectF(actual)), Describe(QRectF(expected)))))

#define COMPARE_NEAR(actual, expected)                                                             \
    QVERIFY2(NearlyEqual((actual), (expected)),                                                    \
             qPrintable(QStringLiteral(#actual " is %1, expected %2").arg(actual).arg(expected)))
