// The clubs and schedule views as a user works with them: logged in or not, typing into the fields,
// answering their dialogs.

#include "app/dialogy.h"
#include "competition/CLigaroView.h"
#include "competition/CSutazeView.h"
#include "competition/CZapasyView.h"
#include "competition/generator.h"
#include "competition/sutaze.h"
#include "db/CZaznamy.h"
#include "db/kody.h"
#include "db/nastaveniasezony.h"
#include "discipline/CZKView.h"
#include "officials/CRozhodciView.h"
#include "okno.h"
#include "players/CHraciView.h"
#include "results/CTabulkaView.h"
#include "results/CVysledkyView.h"
#include "results/VyberStrelcov.h"
#include "results/odstupenieklubu.h"
#include "ui/CMyListCtrl.h"
#include "ui/CPoleDatumu.h"
#include "ui/hladanie.h"
#include "ui/prikazy.h"
#include "web/CPublikovanieDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class Views : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        OpenNew();
        m_competition = AddCompetition(m_doc.Database(), QStringLiteral("I. trieda"));
    }
    template <class V> V* Show(int index)
    {
        PickList(m_doc, m_competition, index);
        return qobject_cast<V*>(m_frame->ActiveView());
    }
    void LogIn()
    {
        m_doc.SetEditAccess(true);
        m_frame->ActiveView()->UpdateEditAccess();
        m_frame->UpdateCommands();
    }
    int m_competition = 0;
};

TEST_F(Views, ClubsAreAddedOnTheBlankRowAndTheirNotesSavedAsTyped)
{
    auto* view = Show<CLigaroView>(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Title(), QStringLiteral("Zoznam klubov - I. trieda"));
    ASSERT_EQ(view->List()->rowCount(), 1);
    EXPECT_FALSE(m_frame->Action(kPrikazPridat)->isEnabled());
    EXPECT_FALSE(view->NoteEdit()->isEnabled());
    EXPECT_TRUE(view->ContextActions().isEmpty());
    EXPECT_TRUE(m_frame->Action(kPrikazTlacit)->isEnabled());
    EXPECT_TRUE(m_frame->Action(kPrikazExport)->isEnabled());

    LogIn();
    EXPECT_TRUE(m_frame->Action(kPrikazPridat)->isEnabled());
    EXPECT_FALSE(m_frame->Action(kPrikazUpravit)->isEnabled());
    WithDialog<CKubUdaje>([this] { m_frame->RunCommand(kPrikazPridat); },
                          [this](CKubUdaje* d) {
                              d->SetValues({QStringLiteral("Slovan"), QStringLiteral("Ján"), QString(),
                                            QStringLiteral("x2"), QString()});
                              d->accept();
                              EXPECT_EQ(m_user.messages.last(), kZleVylosovaneCislo);
                              d->SetValues({QStringLiteral("Slovan"), QStringLiteral("Ján"), QString(),
                                            QStringLiteral("2"), QString()});
                              d->accept();
                          });
    ASSERT_EQ(view->List()->rowCount(), 2);
    EXPECT_EQ(view->List()->CellText(0, 1), QStringLiteral("Slovan"));
    EXPECT_EQ(view->List()->CellText(0, 4), QStringLiteral("2"));
    const int id = view->List()->RowId(0);
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select skupina from tkluby where ID=?"), {id}).toInt(),
              m_competition);

    view->List()->SelectRow(0);
    EXPECT_TRUE(m_frame->Action(kPrikazUpravit)->isEnabled());
    view->NoteEdit()->setPlainText(QStringLiteral("n"));
    view->NoteEdit()->moveCursor(QTextCursor::End);
    view->NoteEdit()->insertPlainText(QStringLiteral("ová"));
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select pozn from tkluby where ID=?"), {id}).toString(),
              QStringLiteral("nová"));
    EXPECT_EQ(view->List()->CellText(0, 5), QStringLiteral("nová"));

    // The blank row offers only "Pridať klub" and the import.
    view->List()->SelectRow(1);
    const auto actions = view->ContextActions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions.at(0)->isEnabled());
    EXPECT_FALSE(actions.at(1)->isEnabled());
    EXPECT_EQ(actions.at(3)->text(), QStringLiteral("Importovať..."));
    EXPECT_TRUE(actions.at(3)->isEnabled());
    qDeleteAll(actions);
}

TEST_F(Views, TheScheduleIsGeneratedFromItsPanelAndEditedInItsFields)
{
    for (int i = 1; i <= 4; ++i)
        AddClub(m_doc.Database(), m_competition, QStringLiteral("Klub %1").arg(i), i);
    auto* view = Show<CZapasyView>(2);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GenerateButton()->isVisible() && view->GenerateButton()->isEnabled());
    EXPECT_EQ(view->RoundSelector()->count(), 0);
    m_frame->show();
    m_frame->RunCommand(kPrikazPanelUpravSutaze);
    EXPECT_TRUE(view->GenerateButton()->isVisible());
    EXPECT_FALSE(view->GenerateButton()->isEnabled());
    LogIn();
    EXPECT_TRUE(view->GenerateButton()->isEnabled());

    WithDialog<CVytvorSutaz>([view] { view->GenerateButton()->click(); },
                             [](CVytvorSutaz* d) {
                                 EXPECT_EQ(d->Rounds()->currentText(), QStringLiteral("6"));
                                 EXPECT_EQ(d->Mode()->currentText(), QStringLiteral("dvojkolovo"));
                                 EXPECT_EQ(d->StartHour()->text(), QStringLiteral("17:00"));
                                 EXPECT_EQ(d->StartDate()->Date().month(), 8);
                                 d->StartDate()->Edit()->selectAll();
                                 QTest::keyClicks(d->StartDate()->Edit(), QStringLiteral("6.8.11"));
                                 d->accept();
                             });
    EXPECT_EQ(m_user.questions.last(), kPotvrdenieGenerovania);
    ASSERT_EQ(view->RoundSelector()->count(), 7);
    EXPECT_EQ(view->RoundSelector()->currentText(), QStringLiteral("1. kolo"));
    ASSERT_EQ(view->List()->rowCount(), 2);
    EXPECT_EQ(view->List()->CellText(0, 0), QStringLiteral("1. kolo"));

    view->RoundSelector()->setCurrentIndex(view->RoundSelector()->count() - 1);
    EXPECT_EQ(view->SelectedRound(), kVsetkyKola);
    EXPECT_EQ(view->List()->rowCount(), 6 * 2 + 5);

    // Selecting a match fills the fields without writing anything.
    view->List()->SelectRow(0);
    const int match = view->List()->RowId(0);
    EXPECT_EQ(view->TimeField()->text(), QStringLiteral("17:00"));
    EXPECT_EQ(view->DateField()->Date(), QDate(2011, 8, 6));
    view->AwayDraw()->setText(QStringLiteral("0"));
    EXPECT_EQ(view->List()->CellText(0, 3), QStringLiteral("voľno"));
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select klub2 from tzapasy where ID=?"), {match}).toInt(),
              0);
    view->NoteField()->setText(QStringLiteral("ihrisko B"));
    view->NoteField()->clear();
    EXPECT_EQ(m_doc.Database()
                  .Value(QStringLiteral("select poznamka2 from tzapasy where ID=?"), {match})
                  .toString(),
              QStringLiteral(" "));

    // "pre celé kolo": both matches of round 1 move, the list follows.
    view->TimeField()->setText(QStringLiteral("10:30"));
    WithDialog<CDialogUpravitCas>([view] { view->ConfirmTimeButton()->click(); },
                                  [](CDialogUpravitCas* d) {
                                      d->WholeRoundButton()->setChecked(true);
                                      d->accept();
                                  });
    EXPECT_EQ(
        m_doc.Database()
            .Value(QStringLiteral("select count(*) from tzapasy where kolo=1 and cas like '* 10:30:00'"))
            .toInt(),
        2);
    EXPECT_EQ(view->List()->CellText(1, 7), QStringLiteral("10:30"));

    // "Vymazať súťaže", answered yes.
    view->ClearButton()->click();
    EXPECT_EQ(m_user.questions.last(), kPotvrdenieVymazania);
    EXPECT_EQ(view->List()->rowCount(), 0);
    EXPECT_EQ(view->RoundSelector()->count(), 0);
}

TEST_F(Views, DateFieldsTakeDatesAsTypedOfferACalendarAndRefuseImpossibleDays)
{
    // Typed over the whole text as a user does after Ctrl+A; leaving the field shows the date again
    // in the locale's form.
    CPoleDatumu field;
    field.show();
    for (const QString& typed : {QStringLiteral("3.8.2024"), QStringLiteral("03.08.2024"),
                                 QStringLiteral("3. 8. 2024"), QStringLiteral("3.8.24")}) {
        field.Edit()->setFocus();
        QTest::keyClick(field.Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field.Edit(), typed);
        EXPECT_EQ(field.Date(), QDate(2024, 8, 3)) << typed.toStdString();
        QTest::keyClick(field.Edit(), Qt::Key_Return);
        EXPECT_EQ(field.Text(), DatumTextom(QDate(2024, 8, 3)));
    }
    // The calendar opens from the keyboard on the field's day, and a day chosen there is typed in.
    QTest::keyClick(field.Edit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(field.Calendar(), nullptr);
    EXPECT_EQ(field.Calendar()->selectedDate(), QDate(2024, 8, 3));
    field.Calendar()->setSelectedDate(QDate(2024, 8, 10));
    emit field.Calendar()->activated(QDate(2024, 8, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(field.Calendar(), nullptr);
    EXPECT_EQ(field.Date(), QDate(2024, 8, 10));

    // An impossible day is refused before anything is generated, and the dialog stays open on it.
    for (int i = 1; i <= 4; ++i)
        AddClub(m_doc.Database(), m_competition, QStringLiteral("Klub %1").arg(i), i);
    ASSERT_TRUE(
        GenerateFixtures(m_doc, m_competition, CParametreGenerovania::Defaults(6, QDate(2024, 8, 3))));
    const auto kickOffs = [this] {
        return m_doc.Database().Value(QStringLiteral("select group_concat(cas) from tzapasy")).toString();
    };
    const QString generated = kickOffs();
    auto* view = Show<CZapasyView>(2);
    m_frame->show();
    m_frame->RunCommand(kPrikazPanelUpravSutaze);
    LogIn();
    m_user.answers = {true};
    WithDialog<CVytvorSutaz>([view] { view->GenerateButton()->click(); },
                             [this](CVytvorSutaz* d) {
                                 d->StartDate()->SetText(QStringLiteral("31.2.2024"));
                                 d->accept();
                                 EXPECT_TRUE(d->isVisible());
                                 EXPECT_TRUE(m_user.messages.last().startsWith(kZlyDatum));
                                 EXPECT_EQ(d->focusWidget(), d->StartDate()->Edit());
                             });
    EXPECT_EQ(kickOffs(), generated);

    view->SelectRound(1);
    view->List()->SelectRow(0);
    const int match = view->List()->RowId(0);
    ASSERT_NE(match, 0);
    const QVariant before =
        m_doc.Database().Value(QStringLiteral("select cas from tzapasy where ID=?"), {match});
    view->DateField()->SetText(QStringLiteral("30.2.2024"));
    const int shown = m_user.messages.size();
    view->ConfirmTimeButton()->click();
    ASSERT_EQ(m_user.messages.size(), shown + 1);
    EXPECT_TRUE(m_user.messages.last().startsWith(kZlyDatum));
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select cas from tzapasy where ID=?"), {match}), before);
}

TEST_F(Views, PrintPreviewAndPrintShowThePagesOfTheActiveList)
{
    for (int i = 1; i <= 6; ++i)
        AddClub(m_doc.Database(), m_competition, QStringLiteral("Klub %1").arg(i), i);
    CParametreGenerovania p = CParametreGenerovania::Defaults(10, QDate(2011, 6, 1));
    ASSERT_TRUE(GenerateFixtures(m_doc, m_competition, p));
    auto* view = Show<CZapasyView>(2);
    view->SelectRound(kVsetkyKola);
    int previewPages = 0;
    WithDialog<QPrintPreviewDialog>([this] { m_frame->RunCommand(kPrikazNahlad); },
                                    [&](QPrintPreviewDialog* d) {
                                        auto* preview = d->findChild<QPrintPreviewWidget*>();
                                        ASSERT_NE(preview, nullptr);
                                        preview->updatePreview();
                                        previewPages = preview->pageCount();
                                    });
    EXPECT_EQ(previewPages, 3); // 10 rounds, four a page

    // Printing into a PDF file through the print dialog: proposed under the list's name in the
    // season's folder, not under the last file's.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(Path(QStringLiteral("tlac.pdf")));
    WithDialog<QPrintDialog>([this] { m_frame->RunCommand(kPrikazTlacit); },
                             [](QPrintDialog* d) { d->accept(); });
    const QString pdf = Path(QStringLiteral("rozpis-I-trieda.pdf"));
    EXPECT_EQ(QFileInfo(m_printer.outputFileName()).absoluteFilePath(), QFileInfo(pdf).absoluteFilePath());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

TEST_F(Views, ResultsAreTypedIntoTheFieldsAndTheStandingsFollow)
{
    QVector<int> clubs;
    for (int i = 1; i <= 4; ++i)
        clubs << AddClub(m_doc.Database(), m_competition, QStringLiteral("Klub %1").arg(i), i);
    ASSERT_TRUE(
        GenerateFixtures(m_doc, m_competition, CParametreGenerovania::Defaults(6, QDate(2011, 6, 1))));
    auto* view = Show<CVysledkyView>(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Title(), QStringLiteral("Výsledky zápasov - I. trieda"));
    EXPECT_FALSE(view->HomeScore()->isEnabled());
    LogIn();
    view->List()->SelectRow(0);
    const int match = view->List()->RowId(0);
    view->HomeScore()->setText(QStringLiteral("2"));
    view->AwayScore()->setText(QStringLiteral("1"));
    // What is no score is refused as the field is left, and the field shows what is stored.
    view->HomeHalfTime()->setText(QStringLiteral("x"));
    emit view->HomeHalfTime()->editingFinished();
    EXPECT_EQ(m_user.messages.last(), kNedokoncenyVysledok.arg(QStringLiteral("x")));
    EXPECT_EQ(view->HomeHalfTime()->text(), QString());
    EXPECT_EQ(view->List()->CellText(0, kVysledokDomaci), QStringLiteral("2"));
    EXPECT_EQ(m_doc.Database()
                  .Value(QStringLiteral("select body1 || ':' || body2 from tzapasy where ID=?"), {match})
                  .toString(),
              QStringLiteral("2:1"));

    // Both clubs were recalculated as their fields changed; the table shows the winner first.
    auto* table = Show<CTabulkaView>(4);
    ASSERT_NE(table, nullptr);
    // Every club of the competition stands in the table from the first result on.
    ASSERT_EQ(table->List()->rowCount(), 4);
    EXPECT_EQ(table->Title(), QStringLiteral("Výsledná tabuľka - I. trieda po 1. kole"));
    EXPECT_EQ(table->List()->CellText(0, 7), QStringLiteral("3"));
    LogIn();
    table->List()->SelectRow(0);
    table->SanctionPoints()->setText(QStringLiteral("5"));
    table->SavePoints();
    EXPECT_EQ(table->List()->CellText(3, 7), QStringLiteral("-2"));
    EXPECT_EQ(table->List()->SelectedRow(), 3);
    table->SanctionText()->setPlainText(QStringLiteral("Pokuta"));
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select trest from tbody where btrest=5")).toString(),
              QStringLiteral("Pokuta"));
}

TEST_F(Views, ScorersAreChosenForASideWithinItsGoals)
{
    const int home = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    const int away = AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    const int match = AddMatch(m_doc.Database(), m_competition, 1, home, away, 2, 0);
    const int jan = SavePlayer(m_doc.Database(), 0, home,
                               {QStringLiteral("Ján"), QStringLiteral("Novák"), {}, {}, {}, {}});
    auto* view = Show<CVysledkyView>(3);
    LogIn();
    view->List()->SelectRow(0);
    ASSERT_EQ(view->List()->RowId(0), match);
    WithDialog<VyberStrelcov>([view] { view->EditSide(kDomaci); },
                              [this](VyberStrelcov* d) {
                                  // Every button shows its whole text, in Slovak.
                                  for (auto* b : d->findChildren<QPushButton*>()) {
                                      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                                      EXPECT_NE(b->text(), QStringLiteral("Cancel"));
                                  }
                                  // Tab goes from the search through the players and each category.
                                  const auto tab = [](QWidget* w) {
                                      do
                                          w = w->nextInFocusChain();
                                      while (!(w->focusPolicy() & Qt::TabFocus));
                                      return w;
                                  };
                                  EXPECT_EQ(d->focusWidget(), d->SearchField());
                                  EXPECT_EQ(tab(d->SearchField()), d->Players());
                                  EXPECT_EQ(tab(d->Players()), d->AddButton(kStrelci));
                                  EXPECT_EQ(tab(d->AddButton(kStrelci)), d->RemoveButton(kStrelci));
                                  EXPECT_EQ(tab(d->RemoveButton(kStrelci)), d->Target(kStrelci));
                                  EXPECT_EQ(tab(d->Target(kStrelci)), d->AddButton(kZlteKarty));
                                  EXPECT_EQ(tab(d->Target(kCerveneKarty)), d->NewPlayerButton());
                                  EXPECT_EQ(tab(d->NewPlayerButton()), d->OkButton());
                                  ASSERT_EQ(d->Players()->rowCount(), 2); // Ján and the own goal
                                  d->Players()->SelectRow(0);
                                  d->AddSelected(kStrelci);
                                  d->AddSelected(kStrelci);
                                  d->AddSelected(kStrelci);
                                  EXPECT_EQ(m_user.messages.last(), kPlnyZoznamStrelcov);
                                  EXPECT_EQ(d->Target(kStrelci)->rowCount(), 2);
                                  d->Players()->SelectRow(1);
                                  d->AddSelected(kZlteKarty); // an own goal gets no card
                                  EXPECT_EQ(d->Target(kZlteKarty)->rowCount(), 0);
                                  d->SearchField()->setText(QStringLiteral("já"));
                                  EXPECT_EQ(d->Players()->SelectedRow(), 0);
                                  d->AddSelected(kZlteKarty);
                                  d->accept();
                              });
    EXPECT_EQ(
        m_doc.Database().Value(QStringLiteral("select count(*) from tgoly where IDhraca=?"), {jan}).toInt(),
        2);
    EXPECT_EQ(
        m_doc.Database().Value(QStringLiteral("select count(*) from tzkarty where IDhraca=?"), {jan}).toInt(),
        1);
    EXPECT_EQ(view->HomeEntries()->rowCount(), 2);
    EXPECT_EQ(view->HomeEntries()->CellText(1, 1), QStringLiteral("Ján Novák"));

    // The score is lowered afterwards: the dialog says so when it opens, and asks before it keeps
    // more scorers than goals.
    m_doc.Database().Execute(QStringLiteral("update tzapasy set body1=1 where ID=?"), {match});
    WithDialog<VyberStrelcov>(
        [view] { view->EditSide(kDomaci); },
        [this](VyberStrelcov* d) {
            ASSERT_FALSE(m_user.messages.isEmpty());
            EXPECT_TRUE(m_user.messages.last().contains(QStringLiteral("viac strelcov (2)")))
                << m_user.messages.last().toStdString();
            m_user.answers = {false};
            d->accept();
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(m_user.questions.last().contains(QStringLiteral("napriek tomu")));
            d->Target(kStrelci)->SelectRow(1);
            d->RemoveSelected(kStrelci);
            d->accept();
        });
    EXPECT_EQ(
        m_doc.Database().Value(QStringLiteral("select count(*) from tgoly where IDhraca=?"), {jan}).toInt(),
        1);
}

TEST_F(Views, TheSearchOpensThePlayersClubWithHimSelected)
{
    const int other = AddCompetition(m_doc.Database(), QStringLiteral("II. trieda"));
    AddClub(m_doc.Database(), other, QStringLiteral("Prvý"), 1);
    const int club = AddClub(m_doc.Database(), other, QStringLiteral("Druhý"), 2);
    SavePlayer(m_doc.Database(), 0, club, {QStringLiteral("Adam"), QStringLiteral("Prvý"), {}, {}, {}, {}});
    const int jan = SavePlayer(m_doc.Database(), 0, club,
                               {QStringLiteral("Ján"), QStringLiteral("Hľadaný"), {}, {}, {}, {}});
    m_frame->RefreshAllViews();
    // By keyboard: the cursor in the surname, Enter searches and chooses the first found, Enter again
    // takes him.
    WithDialog<CSearch>([this] { m_frame->RunCommand(kPrikazHladajHraca); },
                        [](CSearch* d) {
                            ASSERT_EQ(d->focusWidget(), d->Surname());
                            d->Surname()->setText(QStringLiteral("hľad"));
                            QTest::keyClick(d->Surname(), Qt::Key_Return);
                            ASSERT_EQ(d->Results()->rowCount(), 1);
                            EXPECT_EQ(d->Results()->SelectedRow(), 0);
                            QTest::keyClick(d->Surname(), Qt::Key_Return);
                        });
    auto* players = qobject_cast<CHraciView*>(m_frame->ActiveView());
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(m_doc.CurrentCompetition(), other);
    EXPECT_EQ(players->Club(), club);
    EXPECT_EQ(players->List()->SelectedId(), jan);
    // The tree points at the players of that competition.
    ASSERT_NE(m_frame->Tree()->Tree()->currentItem(), nullptr);
    EXPECT_EQ(m_frame->Tree()->Tree()->currentItem()->text(0), QStringLiteral("Zoznam hráčov"));
}

TEST_F(Views, ThePlayerDialogNamesTheDateItRefusesAndLeavesAnEmptyDateEmpty)
{
    CUdajeHraci wrong(
        m_user, {QStringLiteral("Ján"), QStringLiteral("Novák"), {}, {}, QStringLiteral("31.2.2026"), {}});
    wrong.accept();
    EXPECT_NE(wrong.result(), QDialog::Accepted);
    EXPECT_TRUE(m_user.messages.last().startsWith(kZlyDatum));
    EXPECT_TRUE(m_user.messages.last().contains(kPoleZakaz));
    EXPECT_TRUE(m_user.messages.last().contains(QStringLiteral("31.2.2026")));
    CUdajeHraci empty(m_user, {QStringLiteral("Ján"), QStringLiteral("Novák"), {}, {}, {}, {}});
    empty.accept();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(empty.Values().od.isEmpty());
    EXPECT_TRUE(empty.Values().doDatum.isEmpty());
}

TEST_F(Views, ATransferGoesOnlyToTheClubTheUserSelected)
{
    const int from = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    const int to = AddClub(m_doc.Database(), m_competition, QStringLiteral("Tatran"), 3);
    const int jan = SavePlayer(m_doc.Database(), 0, from,
                               {QStringLiteral("Ján"), QStringLiteral("Kráľ"), {}, {}, {}, {}});
    const auto rows = [this] {
        return m_doc.Database().Value(QStringLiteral("select count(*) from thraci")).toInt();
    };
    const int before = rows();
    LogIn();
    CPrestupHraca dialog(m_doc, jan, QStringLiteral(" Ján Kráľ"), m_competition);
    dialog.show();
    ASSERT_GE(dialog.Clubs()->count(), 2);
    // What Qt does when the list gets the focus by Tab: a current row, nothing selected.
    dialog.Clubs()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_user.messages.last(), kVyberteKlub);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select IDklubu from thraci where ID=?"), {jan}).toInt(),
              from);

    for (int i = 0; i < dialog.Clubs()->count(); ++i)
        if (dialog.Clubs()->item(i)->text() == QStringLiteral("Tatran"))
            dialog.Clubs()->item(i)->setSelected(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select IDklubu from thraci where ID=?"), {jan}).toInt(),
              to);
    EXPECT_EQ(rows(), before + 1); // the history row

    // The club typed: a word of its name in sight, Enter takes it; a name that matches nothing takes
    // nothing.
    CPrestupHraca back(m_doc, jan, QStringLiteral(" Ján Kráľ"), m_competition);
    back.show();
    QLineEdit* search = back.findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("xyz"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_NE(back.result(), QDialog::Accepted);
    search->clear();
    QTest::keyClicks(search, QStringLiteral("slo"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(back.result(), QDialog::Accepted);
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select IDklubu from thraci where ID=?"), {jan}).toInt(),
              from);
}

TEST_F(Views, TheYellowRegisterShowsStopsAndTheAmnestyClearsThem)
{
    const int club = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    const int other = AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    for (int r = 1; r <= 6; ++r)
        m_doc.Database().Execute(QStringLiteral("update tzapasy set cas=? where ID=?"),
                                 {QDateTime(QDate(2024, 8, 3).addDays(7 * r), QTime(17, 0)),
                                  AddMatch(m_doc.Database(), m_competition, r, club, other)});
    const int jan = SavePlayer(m_doc.Database(), 0, club,
                               {QStringLiteral("Ján"), QStringLiteral("Novák"), {}, {}, {}, {}});
    for (int r = 1; r <= 4; ++r)
        m_doc.Database().Execute(
            QStringLiteral("insert into tzkarty (IDhraca, IDklubu, kolo, skupina) values (?, ?, ?, ?)"),
            {jan, club, r, m_competition});
    auto* view = Show<CZKView>(6);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Title(), QStringLiteral("Žlté karty - I. trieda"));
    // It opens on every club; a club chosen shows its players alone.
    EXPECT_EQ(view->ClubSelector()->currentText(), kVsetkyKlubyText);
    EXPECT_EQ(view->List()->rowCount(), 6);
    view->ClubSelector()->setCurrentIndex(view->ClubSelector()->findText(QStringLiteral("Slovan")));
    ASSERT_EQ(view->List()->rowCount(), 1);
    EXPECT_EQ(view->List()->CellText(0, 2 + 4), QStringLiteral("X"));

    view->RoundSelector()->setCurrentIndex(view->RoundSelector()->findData(5));
    int pages = 0;
    WithDialog<QPrintPreviewDialog>([view] { view->PrintStopList(); },
                                    [&](QPrintPreviewDialog* d) {
                                        auto* preview = d->findChild<QPrintPreviewWidget*>();
                                        preview->updatePreview();
                                        pages = preview->pageCount();
                                    });
    EXPECT_EQ(pages, 1);

    LogIn();
    WithDialog<CAmnestia>([this] { m_frame->RunCommand(kPrikazAmnestia); },
                          [this](CAmnestia* d) {
                              d->CountButton()->setChecked(true);
                              EXPECT_TRUE(d->CountField()->isEnabled());
                              // An empty number is refused, nothing deleted, the dialog stays.
                              d->CountField()->clear();
                              d->accept();
                              EXPECT_EQ(m_user.messages.last(), kZadajteCeleCislo);
                              EXPECT_TRUE(d->isVisible());
                              d->CountField()->setText(QStringLiteral("3"));
                              d->accept();
                          });
    EXPECT_EQ(m_user.questions.last(), kOtazkaAmnestie);
    EXPECT_EQ(m_user.messages.last(), AmnestyCountMessage(3));
    // The cards stay in the file; the three oldest count no more, the stop they earned stays.
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select count(*) from tzkarty")).toInt(), 4);
    auto* again = qobject_cast<CZKView*>(m_frame->ActiveView());
    ASSERT_NE(again, nullptr);
    again->ClubSelector()->setCurrentIndex(again->ClubSelector()->findText(QStringLiteral("Slovan")));
    EXPECT_EQ(again->List()->CellText(0, 2 + 2), QStringLiteral("(1)"));
    EXPECT_EQ(again->List()->CellText(0, 2 + 3), QStringLiteral("1")); // the card of round 4 counts
    EXPECT_EQ(again->List()->CellText(0, 2 + 4), QStringLiteral("X"));
    EXPECT_EQ(again->List()->CellText(0, 2 + 6), QStringLiteral("1"));
}

TEST_F(Views, TheNominationsFitA1366PixelScreenWithoutScrollingSideways)
{
    m_frame->show();
    m_frame->resize(1366, 768 - 40);
    auto* view = Show<CNominacieView>(kPrvyPohladKomisie + 2);
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    const QHeaderView* header = view->List()->horizontalHeader();
    const int last = header->count() - 1;
    ASSERT_EQ(header->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("DZ"));
    EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last), view->List()->viewport()->width());
}

TEST_F(Views, OfficialsAreNominatedMarkedAndTheClashShownInRed)
{
    const int home = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    const int away = AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    const int first = AddMatch(m_doc.Database(), m_competition, 1, home, away);
    const int second = AddMatch(m_doc.Database(), m_competition, 1, away, home);
    m_doc.Database().Execute(QStringLiteral("update tzapasy set cas='2011-08-06 15:00:00' where ID=?"),
                             {first});
    m_doc.Database().Execute(QStringLiteral("update tzapasy set cas='2011-08-06 15:30:00' where ID=?"),
                             {second});
    CUdajeFunkcionara referee;
    referee.meno = QStringLiteral("Ján");
    referee.priezvisko = QStringLiteral("Novák");
    SaveOfficial(m_doc.Database(), CRegister::Referees(), 0, referee);

    PickList(m_doc, 0, 10);
    auto* view = qobject_cast<CNominacieView*>(m_frame->ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_user.messages.isEmpty()) << "the template was not found beside the program";
    ASSERT_EQ(view->List()->rowCount(), 2);
    view->List()->SelectRow(0);
    view->ChooseOfficial(kNominaciaHR);
    EXPECT_EQ(m_user.messages.last(), kMusiteBytPrihlaseny);
    LogIn();
    const auto nominate = [&](int row, int function, bool confirm) {
        view->List()->SelectRow(row);
        m_user.answers = {confirm};
        WithDialog<CVyberRozhodcu>([&] { view->ChooseOfficial(function); },
                                   [](CVyberRozhodcu* d) {
                                       d->SearchField()->setText(QStringLiteral("ján"));
                                       d->accept();
                                   });
    };
    nominate(0, kNominaciaHR, true);
    EXPECT_EQ(view->List()->CellText(0, kStlpecR), QStringLiteral("J. Novák"));
    EXPECT_EQ(view->NameLabel(kNominaciaHR)->text(), QStringLiteral("J. Novák"));
    EXPECT_TRUE(view->MarkField(kNominaciaHR)->isEnabled());
    EXPECT_FALSE(view->MarkField(kNominaciaAR1)->isEnabled());
    view->MarkField(kNominaciaHR)->setText(QStringLiteral("8,5"));
    EXPECT_FLOAT_EQ(m_doc.Database().Value(QStringLiteral("select znamka from tnominacie")).toFloat(), 8.5f);

    // The same referee half an hour later: asked, and once confirmed both cells turn red.
    nominate(1, kNominaciaHR, false);
    EXPECT_EQ(m_user.questions.last(),
              QStringLiteral(
                  "Rozhodca je už v tomto čase nominovaný: 6. 8. 2011 15:00, Slovan – Inter (I. trieda), ako "
                  "rozhodca.\n\nChcete ho nominovať dvakrát?"));
    // As an assistant the question says so, and names the match he is the referee of.
    nominate(1, kNominaciaAR1, false);
    EXPECT_TRUE(m_user.questions.last().startsWith(
        QStringLiteral("Asistent je už v tomto čase nominovaný: 6. 8. 2011 "
                       "15:00, Slovan – Inter")));
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select count(*) from tnominacie")).toInt(), 1);
    nominate(1, kNominaciaHR, true);
    EXPECT_EQ(m_doc.Database().Value(QStringLiteral("select count(*) from tnominacie")).toInt(), 2);
    EXPECT_EQ(view->List()->CellColor(0, kStlpecR), QColor(Qt::red));
    EXPECT_EQ(view->List()->CellColor(1, kStlpecR), QColor(Qt::red));
    // Marked also while selected: a sign and bold type the selection does not hide.
    view->List()->SelectRow(1);
    EXPECT_TRUE(view->List()->CellWarning(1, kStlpecR));
    EXPECT_FALSE(view->List()->CellWarning(1, kStlpecR + 1));
    EXPECT_TRUE(m_frame->Action(kPrikazTlacit)->isEnabled());
}

// The chooser of an official by keyboard alone: the cursor starts in the search, any word of the name
// finds him without accents, Up and Down move through the matches, and Enter without a match in sight
// nominates nobody.
TEST_F(Views, AnOfficialIsChosenByKeyboardAndNobodyWithoutAVisibleMatch)
{
    const int home = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    const int away = AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    const int match = AddMatch(m_doc.Database(), m_competition, 1, home, away);
    m_doc.Database().Execute(QStringLiteral("update tzapasy set cas='2011-08-06 15:00:00' where ID=?"),
                             {match});
    for (const auto& [meno, priezvisko] : {std::pair{QStringLiteral("Dušan"), QStringLiteral("Šimko")},
                                           std::pair{QStringLiteral("Peter"), QStringLiteral("Ďuriš")},
                                           std::pair{QStringLiteral("Ján"), QStringLiteral("Ďurovič")}}) {
        CUdajeFunkcionara official;
        official.meno = meno;
        official.priezvisko = priezvisko;
        SaveOfficial(m_doc.Database(), CRegister::Referees(), 0, official);
    }
    PickList(m_doc, 0, 10);
    auto* view = qobject_cast<CNominacieView*>(m_frame->ActiveView());
    ASSERT_NE(view, nullptr);
    LogIn();
    view->List()->SelectRow(0);
    const auto nominated = [&] {
        return m_doc.Database()
            .Value(
                QStringLiteral("select r.priezvisko from tnominacie n, trozhodci r where n.IDrozhodcu=r.ID "
                               "and n.IDzapasu=? and n.funkcia=?"),
                {match, kNominaciaHR})
            .toString();
    };
    const auto type = [&](const QString& text, const QList<Qt::Key>& keys) {
        WithDialog<CVyberRozhodcu>([&] { view->ChooseOfficial(kNominaciaHR); },
                                   [&](CVyberRozhodcu* d) {
                                       QWidget* focus = d->focusWidget();
                                       EXPECT_EQ(focus, d->SearchField());
                                       QTest::keyClicks(focus, text);
                                       for (Qt::Key key : keys)
                                           QTest::keyClick(d->focusWidget(), key);
                                   });
    };
    // Typed "duris": Ďuriš, by his surname, without accents; nobody else.
    type(QStringLiteral("duris"), {Qt::Key_Return});
    EXPECT_EQ(nominated(), QStringLiteral("Ďuriš"));
    // "dur": two match; Down goes to the second of them in the list's order.
    type(QStringLiteral("dur"), {Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(nominated(), QStringLiteral("Ďurovič"));
    // By his first name as well.
    type(QStringLiteral("dusan"), {Qt::Key_Return});
    EXPECT_EQ(nominated(), QStringLiteral("Šimko"));
    // A search that finds nobody says so, and Enter nominates nobody.
    WithDialog<CVyberRozhodcu>([&] { view->ChooseOfficial(kNominaciaHR); },
                               [&](CVyberRozhodcu* d) {
                                   QTest::keyClicks(d->SearchField(), QStringLiteral("kovac"));
                                   const QList<QLabel*> labels = d->findChildren<QLabel*>();
                                   EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
                                       return l->isVisibleTo(l->window()) && l->text() == kNiktoNezodpoveda;
                                   }));
                                   QTest::keyClick(d->SearchField(), Qt::Key_Return);
                                   EXPECT_TRUE(d->isVisible());
                               });
    EXPECT_EQ(nominated(), QStringLiteral("Šimko"));
    // Letters typed into the list go to the search; they never jump to a name.
    WithDialog<CVyberRozhodcu>([&] { view->ChooseOfficial(kNominaciaHR); },
                               [&](CVyberRozhodcu* d) {
                                   d->Officials()->setFocus();
                                   QTest::keyClicks(d->Officials(), QStringLiteral("jan"));
                                   EXPECT_EQ(d->SearchField()->text(), QStringLiteral("jan"));
                                   QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                               });
    EXPECT_EQ(nominated(), QStringLiteral("Ďurovič"));
}

// A small screen shows every dialog whole with its buttons, and the lists' columns without a sideways
// scroll bar.
TEST_F(Views, DialogsAndListsFitTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const int home = AddClub(m_doc.Database(), m_competition, QStringLiteral("Slovan"), 1);
    const int away = AddClub(m_doc.Database(), m_competition, QStringLiteral("Inter"), 2);
    const int match = AddMatch(m_doc.Database(), m_competition, 1, home, away, 1, 0);
    VyberStrelcov scorers(m_doc, m_competition, match, kDomaci);
    scorers.show();
    EXPECT_LE(scorers.frameGeometry().height(), screen.height());
    EXPECT_LE(scorers.OkButton()->mapTo(&scorers, QPoint(0, scorers.OkButton()->height())).y(),
              scorers.height());
    CSearch search(m_doc);
    search.show();
    EXPECT_LE(search.frameGeometry().height(), screen.height());

    // The results' list at the width of a small screen: the state of the match still in sight.
    auto* view = Show<CVysledkyView>(3);
    ASSERT_NE(view, nullptr);
    view->List()->resize(900, 300);
    QCoreApplication::processEvents();
    const QHeaderView* header = view->List()->horizontalHeader();
    const int last = header->count() - 1;
    EXPECT_EQ(header->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Stav"));
    EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last), view->List()->viewport()->width());
    EXPECT_FALSE(view->List()->horizontalScrollBar()->isVisible());
}

TEST_F(Views, TooFewClubsAreToldBeforeTheDialog)
{
    AddClub(m_doc.Database(), m_competition, QStringLiteral("Sám"), 1);
    auto* view = Show<CZapasyView>(2);
    LogIn();
    view->GenerateFixturesCommand();
    EXPECT_EQ(m_user.messages.last(), kMalyPocetKlubov);
}

TEST_F(Views, AClubWithdrawsFromItsListAndTheTableSaysSo)
{
    CDatabaza& db = m_doc.Database();
    const int slovan = AddClub(db, m_competition, QStringLiteral("Slovan"), 1);
    const int inter = AddClub(db, m_competition, QStringLiteral("Inter"), 2);
    AddMatch(db, m_competition, 1, slovan, inter, 3, 0);
    auto* view = Show<CLigaroView>(0);
    ASSERT_NE(view, nullptr);
    view->List()->SelectRow(view->List()->Content().FindRow(slovan));
    EXPECT_FALSE(view->WithdrawButton()->isEnabled());
    LogIn();
    EXPECT_TRUE(view->WithdrawButton()->isEnabled());
    WithDialog<COdstupenieKlubu>([view] { view->WithdrawButton()->click(); },
                                 [this](COdstupenieKlubu* d) {
                                     // A day that does not exist is refused; the dialog stays.
                                     d->DayField()->SetText(QStringLiteral("31.2.2025"));
                                     d->accept();
                                     EXPECT_TRUE(d->isVisible());
                                     EXPECT_EQ(m_user.messages.last(), kZlyDatum);
                                     d->DayField()->SetText(QStringLiteral("1.3.2025"));
                                     d->AnnulBox()->setChecked(true);
                                     d->accept();
                                 });
    EXPECT_EQ(view->WithdrawButton()->text(), kZrusitOdstupenie);
    // The clubs list says so in the club's row.
    const int row = view->List()->Content().FindRow(slovan);
    EXPECT_EQ(view->List()->CellText(row, view->List()->columnCount() - 1),
              QStringLiteral("odstúpil 1. 3. 2025, výsledky anulované"));
    EXPECT_EQ(view->List()->CellText(view->List()->Content().FindRow(inter), view->List()->columnCount() - 1),
              QString());
    // The cancelling asks first; declined, the club stays withdrawn.
    m_user.answers = {false};
    view->List()->SelectRow(row);
    view->WithdrawButton()->click();
    EXPECT_TRUE(m_user.questions.last().startsWith(QStringLiteral("Zrušiť odstúpenie klubu Slovan")));
    EXPECT_EQ(view->WithdrawButton()->text(), kZrusitOdstupenie);
    auto* table = Show<CTabulkaView>(4);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->List()->CellText(1, 1), QStringLiteral("Slovan (odstúpil)"));
    EXPECT_EQ(table->List()->CellText(1, 7), QStringLiteral("0"));
    // Cancelled from the clubs list, the table is as typed again.
    auto* clubs = Show<CLigaroView>(0);
    clubs->List()->SelectRow(clubs->List()->Content().FindRow(slovan));
    LogIn();
    clubs->WithdrawButton()->click();
    EXPECT_EQ(Show<CTabulkaView>(4)->List()->CellText(0, 1), QStringLiteral("Slovan"));
}

TEST_F(Views, TheNextSeasonMovesClubsAndTheTieRuleIsASetting)
{
    CDatabaza& db = m_doc.Database();
    const int slovan = AddClub(db, m_competition, QStringLiteral("Slovan"), 1);
    const int inter = AddClub(db, m_competition, QStringLiteral("Inter"), 2);
    const int second = AddCompetition(db, QStringLiteral("II. trieda"));
    AddClub(db, second, QStringLiteral("Sokol"), 1);
    db.Execute(QStringLiteral("insert into tsezona (nazov) values ('2025/2026')"));
    CNovaSezonaZTejto dialog(db, m_doc.StopRounds());
    EXPECT_EQ(dialog.SeasonName()->text(), QStringLiteral("2026/2027"));
    ASSERT_EQ(dialog.Tables()->topLevelItemCount(), 2);
    QTreeWidgetItem* first = dialog.Tables()->topLevelItem(0);
    ASSERT_EQ(first->childCount(), 2);
    first->child(1)->setSelected(true); // Inter, second in the table
    dialog.Target()->setCurrentIndex(dialog.Target()->findText(QStringLiteral("II. trieda")));
    dialog.MoveSelected();
    EXPECT_EQ(first->child(1)->text(1), QStringLiteral("II. trieda"));
    dialog.Tables()->clearSelection();
    first->child(0)->setSelected(true);
    dialog.Target()->setCurrentIndex(0);
    dialog.MoveSelected();
    EXPECT_EQ(first->child(0)->text(1), QStringLiteral("vynechaný"));
    const CPrenosSezony plan = dialog.Plan();
    EXPECT_EQ(plan.clubMoves.value(inter), second);
    EXPECT_TRUE(plan.clubMoves.contains(slovan));
    EXPECT_EQ(plan.clubMoves.value(slovan), 0);
    EXPECT_EQ(plan.clubMoves.size(), 2);

    // The tie rule: changed only with edit access, kept in the season.
    WithDialog<CPoradieDialog>([this] { m_frame->RunCommand(kPrikazPoradie); },
                               [](CPoradieDialog* d) { EXPECT_FALSE(d->MutualButton()->isEnabled()); });
    LogIn();
    WithDialog<CPoradieDialog>([this] { m_frame->RunCommand(kPrikazPoradie); },
                               [](CPoradieDialog* d) {
                                   d->MutualButton()->setChecked(true);
                                   d->accept();
                               });
    EXPECT_TRUE(MutualMatchesDecideTies(db));
}

TEST_F(Views, PublishingProposesAWebFolderBesideTheSeasonAndStaysOpenAfterARefusal)
{
    CDatabaza& db = m_doc.Database();
    AddClub(db, m_competition, QStringLiteral("Slovan"), 1);
    AddClub(db, m_competition, QStringLiteral("Inter"), 2);
    const QString season = QFileInfo(m_doc.FilePath()).absolutePath();
    QDir().mkpath(season + QStringLiteral("/dokumenty"));
    QFile letter(season + QStringLiteral("/dokumenty/list.txt"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    m_user.answers = {false};
    WithDialog<CPublikovanieDialog>(
        [this] { m_frame->RunCommand(kPrikazPublikovat); },
        [&](CPublikovanieDialog* d) {
            EXPECT_EQ(d->Folder(), QDir(season).filePath(QStringLiteral("web")));
            d->FolderEdit()->setText(QStringLiteral("dokumenty"));
            d->PublishButton()->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(d->ErrorLabel()->text().contains(QStringLiteral("nie je prázdny")));
            // A new folder's name is typed: it is made.
            d->FolderEdit()->setText(QStringLiteral("verejne/web-2026"));
            d->PublishButton()->click();
            EXPECT_FALSE(d->isVisible());
        });
    EXPECT_TRUE(QFile::exists(season + QStringLiteral("/verejne/web-2026/index.html")));
    EXPECT_TRUE(m_user.questions.last().contains(QStringLiteral("Chcete ho zobraziť?")));
    EXPECT_EQ(QDir(season + QStringLiteral("/dokumenty")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("list.txt")});
    // The next time the dialog proposes the folder the site went into; a host's address and user are
    // kept from a publishing to it, its password never.
    m_settings->SetLastSiteTarget(m_doc.FilePath(),
                                  {true, season + QStringLiteral("/verejne/web-2026"),
                                   QStringLiteral("ftp://obfz.sk/web"), QStringLiteral("sekretar")});
    WithDialog<CPublikovanieDialog>(
        [this] { m_frame->RunCommand(kPrikazPublikovat); },
        [&](CPublikovanieDialog* d) {
            EXPECT_TRUE(d->ToServer());
            EXPECT_EQ(d->Folder(), QDir(season).filePath(QStringLiteral("verejne/web-2026")));
            EXPECT_EQ(d->ServerEdit()->text(), QStringLiteral("ftp://obfz.sk/web"));
            EXPECT_EQ(d->UserEdit()->text(), QStringLiteral("sekretar"));
            EXPECT_TRUE(d->PasswordEdit()->text().isEmpty());
            d->PasswordEdit()->setText(QStringLiteral("tajne"));
            d->ServerEdit()->setText(QStringLiteral("ftp://iny:heslo@obfz.sk/web2"));
            EXPECT_EQ(d->ServerAddress(), QStringLiteral("ftp://iny@obfz.sk/web2"));
            d->reject();
        });

    // The site's settings: an address that is none is said in the dialog; a good one is kept.
    LogIn();
    WithDialog<CNastavenieWebuDialog>(
        [this] { m_frame->RunCommand(kPrikazNastavenieWebu); },
        [](CNastavenieWebuDialog* d) {
            EXPECT_FALSE(d->ContactsBox()->isChecked());
            d->AddressEdit()->setText(QStringLiteral("obfz sk"));
            d->ContactsBox()->setChecked(true);
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(d->ErrorLabel()->text().isEmpty());
            d->AddressEdit()->setText(QStringLiteral("https://obfz.sk/web/"));
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
    EXPECT_EQ(SiteAddress(db), QStringLiteral("https://obfz.sk/web"));
    EXPECT_TRUE(PublishClubContacts(db));
}

} // namespace
