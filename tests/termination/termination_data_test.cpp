// The termination data module and the item-type register against a real
// database: system types, calculation into items, the atomic save and
// delete, company-defined types and the clock.

#include "TerminationFixture.h"

#include "core/RecordSet.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "termination/DotMatrixTerm.h"
#include "termination/TdmRescisao.h"
#include "termination/TdmTipoLancRescisao.h"

using termination::TdmRescisao;
using termination::TdmTipoLancRescisao;
using termination_test::TerminationTest;

namespace {

// Adds employee 1 with a notice date and a notice kind, so SetEmployee can fill the notice part of
// the header with no further input.
class DataTest : public TerminationTest {
protected:
    void SetUp() override
    {
        TerminationTest::SetUp();
        Employee ana;
        ana.noticeDate = QDate(2024, 6, 20);
        ana.noticeKind = "3";  // employer's notice: "01"
        addEmployee(ana);
    }

    // A new termination of employee 1 calculated with the header as the
    // employee fills it.
    std::unique_ptr<TdmRescisao> calculated(QDate today = QDate(2024, 8, 1))
    {
        // The clock is a lambda that returns a fixed date, so date-based header fields are
        // predictable. The default 2024-08-01 falls after the 2024-06-20 notice. The calculation
        // then runs on the header exactly as SetEmployee left it.
        auto module = std::make_unique<TdmRescisao>(dm, [today] { return today; });
        module->NewTermination();
        module->SetEmployee(1);
        module->CalculateTermination();
        return module;
    }

    struct StoredItem {
        int systemId;
        QString side;
        QString quantity;
        QString value;
    };
    // Reads every stored item with the system id of its type. Ordering by item id makes the list
    // follow insertion order. The left join keeps an item even when its type row is gone.
    std::vector<StoredItem> storedItems()
    {
        std::vector<StoredItem> items;
        const fb::ResultSet rows =
            query("select t.IDSISTEMA_TR, i.DEBCRED_RI, i.QTDE_RI, i.VALOR_RI from RESCISAO_ITENS i "
                  "left join TIPOLANC_RESCISAO t on t.ID_TR = i.IDTIPOLANC_RI order by i.ID_RI");
        for (const auto& row : rows.rows)
            items.push_back({int(row[0].toInt()), row[1].toString(), row[2].toString(), row[3].toString()});
        return items;
    }
};

}  // namespace

// Two modules on company 1 leave exactly 10 system types there and none on company 2. The types
// are therefore created once, and only for the current company.
TEST_F(DataTest, SystemTypesAreCreatedOncePerCompany)
{
    TdmRescisao first(dm);
    TdmRescisao second(dm);
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO where EMPRESA_TR = 1"), 10);
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO where EMPRESA_TR = 2"), 0);
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO where EMPRESA_TR = 1 and IDSISTEMA_TR = 7 "
                    "and DEBCRED_TR = 'D' and DESCRICAO_TR = 'DESCONTO AVISO PREVIO'"),
              1);
    // A lost one comes back, the others stay.
    exec("delete from TIPOLANC_RESCISAO where IDSISTEMA_TR = 4");
    // Opening the register after the delete shows 10 types again. Meanwhile `first` still lists
    // the 10 it loaded earlier, sorted so that "1/3 DE FERIAS" comes first.
    TdmTipoLancRescisao types(dm);
    types.Open();
    EXPECT_EQ(types.records().rowCount(), 10);
    ASSERT_EQ(first.types().size(), 10);
    EXPECT_EQ(first.types().first().description, "1/3 DE FERIAS");  // by description
}

TEST_F(DataTest, SavingWritesRoundedItemsAndDismissesTheEmployeeInOneGo)
{
    auto module = calculated();
    EXPECT_EQ(module->textOf("IDTIPOAVISO_RE"), "01");
    EXPECT_EQ(module->dateOf("DTAVISO_RE"), QDate(2024, 6, 20));
    EXPECT_EQ(module->dateOf("DTFERIASABERTO_RE"), QDate(2024, 1, 1));
    // 7083.33 is 1750 + 1750 + 583.33 + 3000, the sum of the four calculated items.
    EXPECT_EQ(module->total().toString(), "7083.3300");
    module->SaveTermination();
    EXPECT_FALSE(module->isEditing());
    EXPECT_GT(module->terminationId(), 0);

    // Quantities and values are compared as numbers because the stored text may or may not carry
    // decimals; for example, 1750 is expected as plain "1750".
    const auto items = storedItems();
    ASSERT_EQ(items.size(), 4u);
    const StoredItem expected[] = {{1, "C", "7", "1750"}, {3, "C", "7", "1750"}, {4, "C", "0", "583.33"},
                                   {8, "C", "30", "3000"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].systemId, expected[i].systemId) << i;
        EXPECT_EQ(items[i].side, expected[i].side) << i;
        EXPECT_EQ(items[i].quantity.toDouble(), expected[i].quantity.toDouble()) << i;
        EXPECT_EQ(items[i].value.toDouble(), expected[i].value.toDouble()) << i;
    }
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS where IDRESCISAO_RI = :ID",
                    {{"ID", module->terminationId()}}),
              4);
    // The same save dismisses the employee: status A becomes D with the separation date as the
    // dismissal date, and exactly one log row records that status change under key '1|1'.
    const fb::ResultSet employee = query("select STATUS_FU, DTDEMISSAO_FU from FUNCIONARIO where CODIGO_FU = 1");
    EXPECT_EQ(employee.rows[0][0].toString(), "D");
    EXPECT_EQ(employee.rows[0][1].toDate(), QDate(2024, 6, 20));
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FUNCIONARIO' and CHAVE_LG = '1|1' "
                    "and CAMPO_LG = 'STATUS_FU' and VALORANTIGO_LG = 'A' and VALORATUAL_LG = 'D'"),
              1);

    // Reopened, edited and recalculated: the stored items are replaced.
    const int id = module->terminationId();
    // A second module reopens the saved record by id. After editing and recalculating, the save
    // replaces the items, leaving one header and the five new items.
    TdmRescisao again(dm);
    again.OpenTermination(id);
    EXPECT_EQ(again.total().toString(), "7083.3300");
    again.EditTermination();
    again.SetNoticeAbsences(0);
    again.SetNoticeType("02");
    again.SetNoticeDateValue(QDate(2024, 6, 20));
    again.SetNoticeAbsences(2);
    again.CalculateTermination();
    again.SaveTermination();
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 5);
    EXPECT_EQ(count("select count(*) from RESCISAO"), 1);
    // 1500 + 1500 + 500 - 2800 + 2000
    EXPECT_EQ(again.total().toString(), "2700.0000");
}

TEST_F(DataTest, AFailureWhileWritingTheItemsLeavesEverythingAsItWas)
{
    auto module = calculated();
    ddl("create exception E_TESTE 'ITEM RECUSADO'");
    // The trigger rejects only the item valued 3000, so nothing in the header itself fails. The
    // checks below show that the header, the items, the status change and the log were all left
    // untouched together.
    ddl("create trigger T_TESTE for RESCISAO_ITENS before insert as begin "
        "if (new.VALOR_RI = 3000) then exception E_TESTE; end");
    EXPECT_THROW(module->SaveTermination(), fb::Error);
    EXPECT_EQ(count("select count(*) from RESCISAO"), 0);
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 0);
    EXPECT_EQ(query("select STATUS_FU from FUNCIONARIO where CODIGO_FU = 1").scalar(0).toString(), "A");
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    // Nothing was lost: the termination is still being edited and saves
    // once the database accepts it.
    EXPECT_TRUE(module->isEditing());
    // terminationId is still 0 after the failed save, and the retry below ends with exactly one
    // header, so the rolled-back attempt left nothing behind to update.
    EXPECT_EQ(module->terminationId(), 0);
    EXPECT_EQ(module->items().rowCount(), 4);
    ddl("drop trigger T_TESTE");
    module->SaveTermination();
    EXPECT_EQ(count("select count(*) from RESCISAO"), 1);
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 4);
    EXPECT_EQ(query("select STATUS_FU from FUNCIONARIO where CODIGO_FU = 1").scalar(0).toString(), "D");

    // The same for the delete: header and items stay together.
    ddl("create trigger T_TESTE2 for RESCISAO before delete as begin exception E_TESTE; end");
    // A trigger that refuses the header delete makes the whole delete fail with all four items
    // still present. Once the trigger is dropped, the delete removes both the header and the
    // items, and the module has nothing loaded.
    EXPECT_THROW(module->DeleteTermination(), fb::Error);
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 4);
    ddl("drop trigger T_TESTE2");
    module->DeleteTermination();
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 0);
    EXPECT_EQ(count("select count(*) from RESCISAO"), 0);
    EXPECT_FALSE(module->isLoaded());
}

TEST_F(DataTest, ARunInTheYearAfterTheSeparationCountsTheSeparationYear)
{
    // With the clock in 2025, the month counts and the total match the 2024 run, so they follow
    // the 2024-06-20 separation rather than the clock's year.
    auto module = calculated(QDate(2025, 2, 10));
    EXPECT_EQ(int(module->header().value("NUMDECIMOTERCEIRO_RE").toInt()), 7);
    EXPECT_EQ(int(module->header().value("NUMFERIASPROP_RE").toInt()), 7);
    EXPECT_EQ(module->total().toString(), "7083.3300");
    // The open vacation period starts on 1 January of the clock's year.
    EXPECT_EQ(module->dateOf("DTFERIASABERTO_RE"), QDate(2025, 1, 1));
}

TEST_F(DataTest, WorkedNoticeWithoutItsStartUsesTheNoticeDate)
{
    // Employee 2 has notice kind 2 but no notice date. The header therefore gets type 03 with an
    // empty date, and CheckNotice refuses it until a date is set.
    Employee bia;
    bia.code = 2;
    bia.name = "BIA";
    bia.admission = QDate(2020, 3, 1);
    bia.noticeKind = "2";  // worked notice: "03", no notice start
    addEmployee(bia);
    TdmRescisao module(dm, [] { return QDate(2024, 5, 1); });
    module.NewTermination();
    module.SetEmployee(2);
    EXPECT_EQ(module.textOf("IDTIPOAVISO_RE"), "03");
    EXPECT_FALSE(module.dateOf("DTAVISO_RE").isValid());
    EXPECT_THROW(module.CheckNotice(), payroll::RuleError);
    module.SetNoticeDateValue(QDate(2024, 3, 1));
    module.CalculateTermination();
    // 2024-04-12 is 42 days after 2024-03-01. The fourth item holds those 42 days at 4200,
    // matching the calculation test's case without a notice start.
    EXPECT_EQ(module.dateOf("DTAFASTAMENTO_RE"), QDate(2024, 4, 12));
    core::RecordSet& items = module.items();
    ASSERT_EQ(items.rowCount(), 4);
    EXPECT_EQ(items.valueAt(3, items.fieldIndex("QTDE_RI")).toDouble(), 42.0);
    EXPECT_EQ(items.valueAt(3, items.fieldIndex("VALOR_RI")).toDouble(), 4200.0);
}

TEST_F(DataTest, CompanyDefinedTypesKeepTheirOwnSide)
{
    // Adds two company types through the register, one on each side. Their saves write log rows
    // for TIPOLANC_RESCISAO.
    TdmTipoLancRescisao types(dm);
    types.Open();
    types.New();
    types.records().setValue("DESCRICAO_TR", "VALE TRANSPORTE");
    types.records().setValue("DEBCRED_TR", "D");
    types.Save();
    types.New();
    types.records().setValue("DESCRICAO_TR", "GRATIFICACAO");
    types.records().setValue("DEBCRED_TR", "C");
    types.Save();
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC_RESCISAO'") > 0, true);
    const int voucher = int(query("select ID_TR from TIPOLANC_RESCISAO where DESCRICAO_TR = 'VALE TRANSPORTE'")
                                .scalar(0)
                                .toInt());

    auto module = calculated();
    module->LoadTypes();
    const int row = module->AppendItem();
    // Choosing the voucher type copies its D side onto the new row, so the added value counts
    // against the total instead of adding to it.
    module->SetItemType(row, voucher);
    module->SetItemValue(row, 83.335);
    EXPECT_EQ(module->items().value("DEBCRED_RI").toString(), "D");
    EXPECT_EQ(module->total().toString(), "6999.9900");  // 7083.33 - 83.34 (rounded half up)
    module->SaveTermination();
    // ReadTermData returns the saved items in the TermData form that DotMatrixTerm prints, each
    // with its type's description and side.
    const termination::TermData term = module->ReadTermData(module->terminationId());
    ASSERT_EQ(term.items.size(), 5);
    EXPECT_EQ(term.items.last().description, "VALE TRANSPORTE");
    EXPECT_EQ(term.items.last().debCred, "D");
    EXPECT_DOUBLE_EQ(term.items.last().value, 83.34);

    // A type in use and a system type cannot be deleted; a free one can.
    types.Open();
    // Delete takes no argument and acts on the register's current row. Each locate is asserted
    // first, so every Delete targets the row that was just found.
    ASSERT_TRUE(types.records().locate("ID_TR", voucher));
    EXPECT_THROW(types.Delete(), payroll::RuleError);
    ASSERT_TRUE(types.records().locate("IDSISTEMA_TR", 1));
    EXPECT_THROW(types.Delete(), payroll::RuleError);
    ASSERT_TRUE(types.records().locate("DESCRICAO_TR", "GRATIFICACAO"));
    types.Delete();
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO where DESCRICAO_TR = 'GRATIFICACAO'"), 0);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC_RESCISAO' and CAMPO_LG = 'EXCLUIDO'"), 1);
}

// Each case fills a new record and expects Save to throw a RuleError with exactly this message.
// Cancel then drops the rejected record, so the next New starts clean.
TEST_F(DataTest, TypeRegisterChecksItsFields)
{
    TdmTipoLancRescisao types(dm);
    types.Open();
    struct Case {
        const char* description;
        const char* side;
        const char* message;
    };
    const Case cases[] = {
        {"", "C", "É necessário preencher o campo Descrição!"},
        {"  ", "D", "É necessário preencher o campo Descrição!"},
        {"BONUS", "", "É necessário preencher o campo D/C!"},
        {"BONUS", "X", "Informe D para débito e C para crédito."},
    };
    for (const Case& c : cases) {
        types.New();
        types.records().setValue("DESCRICAO_TR", c.description);
        types.records().setValue("DEBCRED_TR", c.side);
        try {
            types.Save();
            ADD_FAILURE() << c.description << "/" << c.side;
        } catch (const payroll::RuleError& e) {
            EXPECT_EQ(e.text(), c.message);
        }
        types.Cancel();
    }
    // Only the 10 system types remain, so none of the rejected records was written.
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO"), 10);
}

TEST_F(DataTest, ACompanyWithoutSystemTypesGetsUntypedItems)
{
    // The module is built before the delete, so its constructor has already created the system
    // types. LoadTypes then finds none, so each item gets type 0 and an empty side, and items with
    // no side add nothing to the total.
    auto module = std::make_unique<TdmRescisao>(dm);
    exec("delete from TIPOLANC_RESCISAO");
    module->LoadTypes();
    module->NewTermination();
    module->SetEmployee(1);
    module->CalculateTermination();
    core::RecordSet& items = module->items();
    ASSERT_EQ(items.rowCount(), 4);
    for (int row = 0; row < items.rowCount(); ++row) {
        EXPECT_EQ(items.valueAt(row, items.fieldIndex("IDTIPOLANC_RI")).toInt(), 0);
        EXPECT_EQ(items.valueAt(row, items.fieldIndex("DEBCRED_RI")).toString(), "");
    }
    EXPECT_TRUE(module->total().isZero());
}
