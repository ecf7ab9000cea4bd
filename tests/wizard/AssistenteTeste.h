// A wizard window over a throwaway installation, with its message boxes,
// file dialogs and log viewer answered by the test.
#pragma once

#include "CapturaCaixas.h"
#include "Costura.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "tessaly/core/system/AbreFicheiro.h"
#include "tessaly/gui/wizard/Pergunta.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QTemporaryDir>
#include <QtWidgets>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class AssistenteTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window as the program does, with this command line.
    frmWizard2000& Abre(const QString& linhaComando = QString());
    // The text in the program's language.
    static QString Texto(int32_t numero);
    // The index of the page panel shown, 1 to 6, or 0 when none is.
    int PaginaVisivel() const;
    // Selects the list position of the release list.
    void EscolheVersao(int posicao);
    // Clicks Next until the window reaches page `passo` (or stays); false when it stays.
    bool AvancaAte(int16_t passo);
    int LinhasMarcadas() const;
    // Each row's tick, in list order.
    std::vector<bool> Marcas() const;
    QString TextoLinha(int linha, int coluna) const;
    // The first column of every row, in list order.
    QStringList CodigosDaLista() const;
    // Page 1 to page 6 of the entry at list position `posicao`, with these
    // ticks in list order and this text.
    void ChegaAoFim(const std::vector<bool>& marcas, const QString& sql, int posicao = 1,
                    const QString& linhaComando = QString());

    // The fixture's platform: instance DEFAULT of release A6 line 0 with an
    // administrator (the operating-system user, password "segredo") and
    // three companies; instance
    // DEFAULT of A6 line 1 without users and with two companies.
    std::unique_ptr<InstalacaoTeste> mInstalacao;
    orv::Instancia mComUtilizadores;
    orv::Instancia mSemUtilizadores;
    std::unique_ptr<CapturaCaixas> mCaixas;
    std::unique_ptr<frmWizard2000> mJanela;
    QTemporaryDir mTemporaria;
    QByteArray mTmpdirAnterior;
    QString mAdministrador;
    // What the log viewer was started with: the program, then its arguments.
    std::vector<QStringList> mLancamentos;
    bool mLancadorFalha = false;
    std::optional<SubstituiCostura<tessaly::LancadorFicheiros, &tessaly::DefineLancador>> mLancador;
    // The Yes/No questions asked (on the window's thread), in order, and how
    // each is answered: No unless the test says otherwise.
    std::vector<QString> mPerguntas;
    QStringList mLegendasPergunta;  // the last question's Yes and No
    std::function<bool(const QString&)> mResposta;
    std::optional<SubstituiCostura<tessaly::Perguntador, &tessaly::DefinePerguntador>> mPerguntador;
};
