// What the tests of a run stopped from the window share: acting on the
// window from the run's thread and waiting there for what it shows (a label's
// text, a question), pressing Cancel again and again while a text runs, and
// the report the window writes beside its log.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <map>

// Runs `accao` on `janela`'s thread and waits for it: from a hook on the
// run's thread, as the user acts while a company's text runs.
inline void NaJanela(QObject* janela, const std::function<void()>& accao)
{
    QMetaObject::invokeMethod(janela, accao, Qt::BlockingQueuedConnection);
}

// From the run's thread: waits until `pronto` holds for the label's text, or
// a generous while has passed, and gives the text it last held.
inline QString EsperaRotulo(QLabel* rotulo, const std::function<bool(const QString&)>& pronto)
{
    QString texto;
    const QDeadlineTimer prazo(10000);
    for (;;) {
        NaJanela(rotulo, [&] { texto = rotulo->text(); });
        if (pronto(texto) || prazo.hasExpired()) return texto;
        QThread::msleep(2);
    }
}

// From the run's thread: the question box open on `janela`'s thread, once it
// opens, or nullptr after a generous while.
inline QMessageBox* EsperaPergunta(QObject* janela)
{
    QMessageBox* caixa = nullptr;
    const QDeadlineTimer prazo(10000);
    while (!caixa && !prazo.hasExpired()) {
        NaJanela(janela, [&] { caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
        if (!caixa) QThread::msleep(2);
    }
    return caixa;
}

// Clicks Cancel every 20 ms once armed (from any thread) until it goes: an
// interruption that comes before the engine has started the text is no
// interruption, so the next click asks again.
class CliquesCancelar {
public:
    explicit CliquesCancelar(QPushButton* cancelar)
    {
        mRelogio.setInterval(20);
        QObject::connect(&mRelogio, &QTimer::timeout, cancelar, [cancelar] { QTest::mouseClick(cancelar, Qt::LeftButton); });
    }
    void Arma() { QMetaObject::invokeMethod(&mRelogio, qOverload<>(&QTimer::start), Qt::QueuedConnection); }

private:
    QTimer mRelogio;
};

// The report beside the log in `pasta`; an empty object when there is none.
inline QJsonObject RelatorioJanela(const QString& pasta)
{
    QFile f(QDir(pasta).filePath("Tessaly.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

// Each company's outcome in a report, by code.
inline std::map<QString, QString> Desfechos(const QJsonObject& relatorio)
{
    std::map<QString, QString> d;
    for (const QJsonValue& v : relatorio["companies"].toArray()) d[v["code"].toString()] = v["outcome"].toString();
    return d;
}
