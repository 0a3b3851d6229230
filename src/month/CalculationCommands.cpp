/*
 * Builds, once, a caption-sorted table of payroll calculation commands and runs them against an
 * entry sheet by caption or by entry type. Each entry wraps one TFuncoes calculation. Plain ones
 * put its result directly, rated ones first store a unit rate for their type in the sheet's rates,
 * and the hand-written ones put the result only under a condition or store extra rates. Run and
 * RunForType both call PrepareContext on the sheet before the chosen command, so each calculation
 * starts from a freshly prepared context.
 */
#include "month/CalculationCommands.h"

#include "calculation/TFuncoes.h"
#include "month/TdmLancFolha.h"

#include <algorithm>

namespace month {

namespace {

using calculation::TFuncoes;
using core::CalcResult;
using core::Currency;

// Takes the last four characters of the competence as the year, so a competence ending in "2024"
// gives 2024; toInt yields 0 when they are not digits.
int yearOf(const TdmLancFolha& s) { return s.competence().right(4).toInt(); }
int employeeOf(const TdmLancFolha& s) { return s.employee().code; }

// A command that puts its result as it comes.
CalculationCommand plain(const char* caption, int type, CalcResult (*calc)(TdmLancFolha&, TFuncoes&))
{
    // The calculation receives the sheet and its TFuncoes, and the result is put as is, whatever
    // its values.
    return {QString::fromUtf8(caption), type, [calc](TdmLancFolha& s) { s.PutResult(calc(s, s.funcoes())); }};
}

// A command whose result also becomes the unit rate of its type.
CalculationCommand rated(const char* caption, int type, CalcResult (*calc)(TdmLancFolha&, TFuncoes&),
                         double (*rate)(const CalcResult&, const TFuncoes&))
{
    // Captures calc, rate and type by value, since the command outlives this call. The rate is
    // stored before the result is put.
    return {QString::fromUtf8(caption), type, [=](TdmLancFolha& s) {
                const CalcResult r = calc(s, s.funcoes());
                s.rates().unit[type] = rate(r, s.funcoes());
                s.PutResult(r);
            }};
}

// The credit or debit, as a double, becomes the rate directly.
double creditRate(const CalcResult& r, const TFuncoes&) { return r.credit.toDouble(); }
double debitRate(const CalcResult& r, const TFuncoes&) { return r.debit.toDouble(); }
double perQuantity(const CalcResult& r, const TFuncoes&)
{
    // Zero or negative credit, or a zero quantity, gives a rate of 0 instead of dividing; for
    // example, credit 120.00 over quantity 3 gives 40.
    if (r.credit <= Currency() || r.quantity.isZero())
        return 0;
    return r.credit.toDouble() / r.quantity.toDouble();
}

std::vector<CalculationCommand> build()
{
    std::vector<CalculationCommand> list{
        plain("0-Calcular Salário", 1, [](TdmLancFolha&, TFuncoes& f) { return f.CalcSalary(); }),
        plain("1-Calcular Adiantamento", 2, [](TdmLancFolha&, TFuncoes& f) { return f.CalcAdvance(); }),
        plain("1-Calcular Adiantamento (%)", 2, [](TdmLancFolha&, TFuncoes& f) { return f.CalcAdvancePercent(); }),
        plain("1-Calcular Desconto de Adiantamento", 3,
              [](TdmLancFolha& s, TFuncoes& f) { return f.CalcAdvanceDiscount(employeeOf(s), s.competence()); }),
        {QStringLiteral("1-Calcular Descto Adiantamento (%)"), 3,
         [](TdmLancFolha& s) {
             const CalcResult r = s.funcoes().CalcAdvanceDiscountPercent(employeeOf(s), s.competence());
             // Put only when there is a positive debit, so a zero discount adds no line.
             if (r.debit > Currency())
                 s.PutResult(r);
         }},
        {QStringLiteral("1-Calcular Lanctos Avulsos de Adiantamento"), 15,
         [](TdmLancFolha& s) {
             // Only sheets whose order is "S" get this line; for any other order the command does
             // nothing.
             if (s.order() == QLatin1String("S"))
                 s.PutResult(s.funcoes().CalcLooseAdvanceDiscount(employeeOf(s), s.competence()));
         }},
        plain("2-Calcular 13º Salario", 80, [](TdmLancFolha&, TFuncoes& f) { return f.CalcThirteenth(); }),
        plain("2-Calcular 13º Salario - Período", 80,
              [](TdmLancFolha& s, TFuncoes& f) { return f.CalcThirteenthByPeriod(s.periodStart(), s.periodEnd()); }),
        plain("2-Calcular Adiantamento Décimo Terceiro", 912,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcThirteenthAdvance(); }),
        plain("2-Calcular Descto Adiant. Décimo Terceiro", 909,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcThirteenthAdvanceDiscount(); }),
        rated("Calcula Hora Extra Personalizada 1", 901,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcCustomOvertime1(); }, creditRate),
        rated("Calcula Hora Extra Personalizada 2", 902,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcCustomOvertime2(); }, creditRate),
        rated("Calcula Hora Extra Personalizada 3", 903,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcCustomOvertime3(); }, creditRate),
        plain("Calcular 1/3 de Ferias", 82, [](TdmLancFolha&, TFuncoes& f) { return f.CalcVacationThird(); }),
        plain("Calcular 1/3 de Ferias - Período", 82,
              [](TdmLancFolha& s, TFuncoes& f) { return f.CalcVacationThirdByPeriod(s.periodStart(), s.periodEnd()); }),
        plain("Calcular Adicional Noturno", 83, [](TdmLancFolha&, TFuncoes& f) { return f.CalcNightBonus(); }),
        rated("Calcular Descanso Remunerado", 10, [](TdmLancFolha&, TFuncoes& f) { return f.CalcPaidRest(); },
              creditRate),
        rated("Calcular Desconto Descanso Remunerado", 911,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcPaidRestDiscount(); }, debitRate),
        {QStringLiteral("Calcular Faltas"), 4,
         [](TdmLancFolha& s) {
             const CalcResult r = s.funcoes().CalcAbsence();
             // Both daily rates are read from the context after CalcAbsence has run, so they are
             // whatever it holds at that point.
             s.rates().absence = s.funcoes().context().DailySalary;
             s.rates().absenceWithTriennium = s.funcoes().context().DailyRateWithTriennium;
             s.PutResult(r);
         }},
        plain("Calcular Ferias", 81, [](TdmLancFolha&, TFuncoes& f) { return f.CalcVacation(); }),
        plain("Calcular Ferias - Período", 81,
              [](TdmLancFolha& s, TFuncoes& f) { return f.CalcVacationByPeriod(s.periodStart(), s.periodEnd()); }),
        rated("Calcular H.E. Sabado/Feriados", 900,
              [](TdmLancFolha&, TFuncoes& f) { return f.CalcSaturdayHolidayOvertime(); }, creditRate),
        rated("Calcular Hora Falta", 907, [](TdmLancFolha&, TFuncoes& f) { return f.CalcHourAbsence(); },
              [](const CalcResult&, const TFuncoes& f) { return f.context().HourlyRate; }),
        rated("Calcular Hora Falta 50%", 910, [](TdmLancFolha&, TFuncoes& f) { return f.CalcHourAbsence50(); },
              [](const CalcResult&, const TFuncoes& f) { return f.context().Rate50; }),
        rated("Calcular Horas-Extras 100%", 13, [](TdmLancFolha&, TFuncoes& f) { return f.CalcOvertime100(); },
              creditRate),
        rated("Calcular Horas-Extras 50%", 11, [](TdmLancFolha&, TFuncoes& f) { return f.CalcOvertime50(); },
              creditRate),
        rated("Calcular Horas-Extras 70%", 12, [](TdmLancFolha&, TFuncoes& f) { return f.CalcOvertime70(); },
              creditRate),
        plain("Calcular Horas-Extras Descanso Remunerado", 919,
              [](TdmLancFolha& s, TFuncoes& f) { return f.CalcOvertimeRest(1, s.rates().overtimeCredits()); }),
        plain("Calcular INSS", 7, [](TdmLancFolha&, TFuncoes& f) { return f.CalcInssPercent(); }),
        plain("Calcular INSS - Reforma Previdência", 7, [](TdmLancFolha&, TFuncoes& f) { return f.CalcInssReform(); }),
        {QStringLiteral("Calcular Periculosidade"), 916,
         [](TdmLancFolha& s) {
             // This and the next two hazard commands put their result only when it is positive:
             // the credit here and for the advance, the debit for the repayment.
             if (const CalcResult r = s.funcoes().CalcHazard(); r.credit > Currency())
                 s.PutResult(r);
         }},
        {QStringLiteral("Calcular Periculosidade - Adiantamento"), 917,
         [](TdmLancFolha& s) {
             if (const CalcResult r = s.funcoes().CalcHazardAdvance(); r.credit > Currency())
                 s.PutResult(r);
         }},
        {QStringLiteral("Calcular Periculosidade - Desconto Adiantamento"), 918,
         [](TdmLancFolha& s) {
             // The repayment is looked up by employee and the year of the competence, not the full
             // competence.
             if (const CalcResult r = s.funcoes().CalcHazardAdvanceRepay(employeeOf(s), yearOf(s)); r.debit > Currency())
                 s.PutResult(r);
         }},
        rated("Calcular Salário Família Tipo 1", 8, [](TdmLancFolha&, TFuncoes& f) { return f.CalcFamilyWage1(); },
              perQuantity),
        rated("Calcular Salário Família Tipo 2", 9, [](TdmLancFolha&, TFuncoes& f) { return f.CalcFamilyWage2(); },
              perQuantity),
    };
    // stable_sort keeps list order among equal captions, and QString's < compares UTF-16 code
    // units, so captions starting with digits come before the "Calcular" ones. Several types
    // appear twice, and this sorted order decides which one RunForType finds first.
    std::stable_sort(list.begin(), list.end(),
                     [](const CalculationCommand& a, const CalculationCommand& b) { return a.caption < b.caption; });
    return list;
}

}  // namespace

const std::vector<CalculationCommand>& CalculationCommands::all()
{
    // Built on the first call only; C++ guarantees this initialisation happens once, even with
    // concurrent callers.
    static const std::vector<CalculationCommand> list = build();
    return list;
}

QStringList CalculationCommands::captions()
{
    QStringList out;
    // Captions come out in the sorted order of all().
    for (const auto& c : all())
        out << c.caption;
    return out;
}

bool CalculationCommands::Run(TdmLancFolha& sheet, const QString& caption)
{
    for (const auto& c : all())
        if (c.caption == caption) {
            // The context is prepared only when a command matches; Run returns true even if the
            // command puts no line.
            sheet.PrepareContext();
            c.run(sheet);
            return true;
        }
    return false;
}

void CalculationCommands::RunForType(TdmLancFolha& sheet, int type)
{
    // The first command in caption order with the type wins. For type 3, "1-Calcular Desconto de
    // Adiantamento" sorts before "1-Calcular Descto Adiantamento (%)" because "o" precedes "t", so
    // the discount without percentage runs. An unknown type does nothing.
    for (const auto& c : all())
        if (c.type == type) {
            sheet.PrepareContext();
            c.run(sheet);
            return;
        }
}

}  // namespace month
