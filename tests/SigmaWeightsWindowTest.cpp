// The weights «По погрешностям (1/σ²)» and the choice «Погрешности σ» in a whole main window: the
// boxes kept between sessions and disabled for Fourier, a run that takes the sigma of the points
// in the fit, and a run refused for a missing sigma.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/StringGrid.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using TestSupport::U;

constexpr int RowPowerX = 0;
constexpr int RowFourier = 4;
constexpr int SigmaWeights = 2;

class SigmaWeightsWindowTest : public TestSupport::TWindowTest {
protected:
    // The choices go back to the defaults, for the tests that follow.
    void TearDown() override {
        AprroxCentr01::SetChosenRunOptions({});
        TWindowTest::TearDown();
    }

    QComboBox* Weights() const { return Find<QComboBox>("CBoxPointWeights"); }
    QComboBox* SigmaScale() const { return Find<QComboBox>("CBoxSigmaScale"); }

    // The user picks an item of a box.
    static void Choose(QComboBox* box, int item) {
        box->setCurrentIndex(item);
        Q_EMIT box->activated(item);
    }

    // A run of the power series in X with the index on the table and its sigmas.
    void Run(const std::vector<TPointXY>& table, const PointSigma01::TSigmas& sigmas,
             const char* index) {
        MainData::TabFunSigma = sigmas;
        SetTable(table);
        Choose(Find<QComboBox>("CBoxAproxSelect"), RowPowerX);
        Find<QLineEdit>("EdAproxMaxInd")->setText(U(index));
        mark_ = Report01::JournalLines().size();
        Find<QPushButton>("BtnRunAprox")->click();
    }
    QStringList NewLines() const { return Report01::JournalLines().mid(mark_); }

    qsizetype mark_ = 0;
};

TEST_F(SigmaWeightsWindowTest, TheChoicesAreKeptBetweenSessionsAndOffForFourier) {
    ASSERT_EQ(Weights()->count(), 3);
    EXPECT_EQ(Weights()->itemText(SigmaWeights), U("По погрешностям (1/σ²)"));
    EXPECT_EQ(SigmaScale()->itemText(0), U("абсолютные"));
    EXPECT_EQ(SigmaScale()->itemText(1), U("масштабировать на √(χ²/ν)"));
    EXPECT_EQ(SigmaScale()->currentIndex(), 0);

    Choose(Weights(), SigmaWeights);
    Choose(SigmaScale(), 1);
    EXPECT_EQ(Platform::Settings().value("Approximation/PointWeights").toString(), "sigma");
    EXPECT_EQ(Platform::Settings().value("Approximation/SigmaScale").toString(), "scaled");

    // The next session starts with them.
    form_.reset();
    form_ = std::make_unique<Main::TFormMain>();
    Application::CreateForms(form_.get());
    EXPECT_EQ(Weights()->currentIndex(), SigmaWeights);
    EXPECT_EQ(SigmaScale()->currentIndex(), 1);
    EXPECT_EQ(AprroxCentr01::ChosenRunOptions().Weights, LeastSquares01::TWeights::Sigma);
    EXPECT_EQ(AprroxCentr01::ChosenRunOptions().SigmaScale, PointSigma01::TSigmaScale::Scaled);

    Choose(Find<QComboBox>("CBoxAproxSelect"), RowFourier);
    EXPECT_FALSE(Weights()->isEnabled());
    EXPECT_FALSE(SigmaScale()->isEnabled());
    Choose(Find<QComboBox>("CBoxAproxSelect"), RowPowerX);
    EXPECT_TRUE(SigmaScale()->isEnabled());
}

// A line fitted to (0, 0), (1, 1), (2, 0), (3, 1), each with σ = 0.5: the line 0.2 + 0.2 x leaves
// the residuals -0.2, 0.6, -0.6, 0.2, so χ² = 0.8 / 0.25 = 3.2 with ν = 2. A fifth point, left
// out of the fit and without sigma, neither refuses the run nor moves the sigmas.
TEST_F(SigmaWeightsWindowTest, ARunTakesTheSigmaOfThePointsInTheFit) {
    Choose(Weights(), SigmaWeights);
    MainData::TabFunExcluded = {0, 0, 0, 0, 1};
    Run({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 100}}, {0.5, 0.5, 0.5, 0.5, std::nullopt}, "1");
    EXPECT_TRUE(Platform::Script::Messages().empty());
    const QStringList lines = NewLines();
    const auto figure = [&lines](const char* name) {
        const QString head = U(name) + QStringLiteral(" = ");
        for (const QString& line : lines) {
            if (line.startsWith(head)) return line.mid(head.size()).replace(',', '.').toDouble();
        }
        ADD_FAILURE() << name << " not in\n" << lines.join('\n').toStdString();
        return 0.0;
    };
    EXPECT_NEAR(figure(" Хи-квадрат χ² = Σ(r/σ)²"), 3.2, 1e-12);
    EXPECT_NEAR(figure(" Приведенный хи-квадрат χ²/ν"), 1.6, 1e-12);
    Find<Platform::TStringGrid>("SGEditor1")->SetCurrentCell(3, 2);
    TestSupport::SavePicture(form_->grab(), "sigma_editor");
}

// A point in the fit without sigma: the core's text in an error box, and no run.
TEST_F(SigmaWeightsWindowTest, APointWithoutSigmaRefusesTheRunWithAnErrorBox) {
    Choose(Weights(), SigmaWeights);
    Run({{0, 0}, {1, 1}, {2, 0}}, {1.0, std::nullopt, 1.0}, "1");
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& box = Platform::Script::Messages()[0];
    EXPECT_EQ(box.Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(box.Text, U(" Для весов по погрешностям (1/σ²) нужна погрешность σ > 0\r\n"
                          " у каждой точки аппроксимации.\r\n У точки № 1 погрешность σ не "
                          "задана.\r\n Выполнение аппроксимации отменено."));
    EXPECT_TRUE(MainData::PowerCoeffs.empty());
    EXPECT_FALSE(NewLines().join('\n').contains(U("АППРОКСИМАЦИЯ УСПЕШНО")));

    // A table without any sigma is refused at its first point.
    Run({{0, 0}, {1, 1}, {2, 0}}, {}, "1");
    ASSERT_EQ(Platform::Script::Messages().size(), 2u);
    EXPECT_TRUE(Platform::Script::Messages()[1].Text.contains(U("У точки № 0 погрешность σ")));

    // With a point left out before it, the point is named by the number the grid shows.
    MainData::TabFunExcluded = {1, 0, 0, 0};
    Run({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {1.0, 1.0, std::nullopt, 1.0}, "1");
    ASSERT_EQ(Platform::Script::Messages().size(), 3u);
    EXPECT_TRUE(Platform::Script::Messages()[2].Text.contains(U("У точки № 2 погрешность σ не задана")))
        << Platform::Script::Messages()[2].Text.toStdString();
}

}  // namespace
