#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Expression.h"
#include "platform/report/RenderedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace report {

// Lays a template out over its data sources. Every text and condition is
// parsed once when the renderer is built; rendering runs twice, the second
// time knowing the page count.
class ReportRenderer : private EvalContext {
public:
    ReportRenderer(const ReportTemplate& t, const QString& reportName);
    ~ReportRenderer() override;

    void addSource(const QString& name, const DataSource* source);
    void addVariable(const QString& name, const QString& expression);
    void addFunction(const QString& name, std::function<fb::Value(const QList<fb::Value>&)> callback);

    RenderedReport render();

private:
    struct CObject;
    struct CBand;
    struct Section;
    struct Aggregator;
    struct Frame {
        QString name;
        const DataSource* source = nullptr;
        int row = -1;
    };

    // EvalContext
    fb::Value resolve(const QString& dataset, const QString& name) override;
    fb::Value call(const QString& function, const QList<fb::Value>& args) override;
    fb::Value aggregate(int id) override;

    void compile();
    std::unique_ptr<CBand> compileBand(const ReportBand& band);
    void numberAggregates(CBand& band, const Section* section, int level);
    void validate();
    void validateExpression(const Expression& e, const QString& objectName);
    QStringList knownFields() const;

    void renderPass();
    void startPage();
    void finishPage();
    void placeBand(const CBand& band, bool isBody = true, int outlineLevel = -1);
    // A body band taller than a whole page: its tallest stretching text
    // runs on over as many pages as it needs.
    void placeSplit(const CBand& band, double height);
    double bandHeight(const CBand& band);
    // Height of a master row with its detail bands (keep-together).
    double rowBlockHeight(const Section& section, int firstGroupLevel);
    void emitBand(const CBand& band, double top, double height, const QHash<const void*, QString>* texts = nullptr,
                  bool onlyOverridden = false);
    void addOutline(const CBand& band, int level, int page, double top, int instance);
    void accumulatePage(const Section& section);
    bool bandVisible(const CBand& band);
    void renderSection(const Section& section);
    void renderDetails(const Section& section, const DataSource* masterSource, int masterRow);
    void accumulate(const Section& section);
    // Counts the current row into one aggregate (sum, minimum, maximum).
    void accumulateRow(Aggregator& aggregator);
    void resetAggregates(const Section& section, int fromLevel);
    double contentBottom() const;
    [[noreturn]] void fail(const QString& what) const;

    ReportTemplate template_;
    QString reportName_;
    QList<QPair<QString, const DataSource*>> sources_;
    QList<QPair<QString, QString>> variableTexts_;
    QHash<QString, std::shared_ptr<Expression>> variables_;
    QHash<QString, std::function<fb::Value(const QList<fb::Value>&)>> functions_;

    std::unique_ptr<CBand> reportTitle_, pageHeader_, pageFooter_, summary_;
    std::vector<std::unique_ptr<Section>> sections_;
    std::vector<std::unique_ptr<Aggregator>> aggregators_;
    QHash<QString, fb::Value> previousTotals_;  // report aggregates of pass 1

    // Render state.
    RenderedReport out_;
    std::vector<Frame> frames_;
    double y_ = 0;
    bool pageHasBody_ = false;
    int totalPages_ = 0;
    const Section* currentSection_ = nullptr;
    bool inPageBand_ = false;
    int resolveDepth_ = 0;
    double freshPageTop_ = 0;  // where the body starts on a page
    int reprintLevels_ = 0;    // group headers of the current section that continue on a new page
    int bandInstance_ = 0;
};

}  // namespace report
