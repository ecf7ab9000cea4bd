// What the end-to-end tests of tessaly-run share: the real executable run in
// a temporary folder of the test's own, with the password on standard input,
// and its report read back.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <map>
#include <vector>

inline const QString kPalavraChave = QStringLiteral("Segredo-7f3a-unico");

struct Resultado {
    int codigo = -1;
    QByteArray saida, erros;
};

class ExecutavelTeste : public ::testing::Test {
protected:
    QString Caminho(const QString& nome) const { return mTemporaria.filePath(nome); }
    void Escreve(const QString& nome, const QByteArray& conteudo) const
    {
        QFile f(Caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QByteArray Le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The program's environment: this installation, a temporary folder of the test's own.
    void Prepara(QProcess& p) const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TMPDIR", mTemporaria.path());
        // The program's own texts are matched as English says them, unless a test names its language.
        ambiente.insert("LC_ALL", "en_US.UTF-8");
        for (const auto& [nome, valor] : mAmbiente) ambiente.insert(nome, valor);
        p.setProcessEnvironment(ambiente);
    }
    // Starts the program and hands it `entrada` on standard input, closed after.
    void Inicia(QProcess& p, const QStringList& argumentos, const QByteArray& entrada = kPalavraChave.toUtf8() + "\n") const
    {
        Prepara(p);
        p.start(TESSALY_RUN, argumentos);
        ASSERT_TRUE(p.waitForStarted());
        p.write(entrada);
        p.closeWriteChannel();
    }
    // Files the program writes cannot grow past `bytes` (a full disk, as it
    // shows to the program): a write beyond fails, with no SIGXFSZ.
    static void LimitaFicheiros(QProcess& p, rlim_t bytes)
    {
        p.setChildProcessModifier([bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limite);
        });
    }
    Resultado Corre(const QStringList& argumentos, const QByteArray& entrada = kPalavraChave.toUtf8() + "\n") const
    {
        QProcess p;
        Inicia(p, argumentos, entrada);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    // An xdg-open of the test's own, first on the program's path: it writes
    // what it was given to the file $MARCA names.
    void VisorFalso()
    {
        QDir().mkpath(Caminho("bin"));
        Escreve("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$MARCA.tmp\" && mv \"$MARCA.tmp\" \"$MARCA\"\n");
        ASSERT_TRUE(QFile::setPermissions(Caminho("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        mAmbiente["PATH"] = Caminho("bin") + ":" + qEnvironmentVariable("PATH");
    }
    // What the fake viewer was given, once it wrote `marca`: it is started
    // detached, so it is waited for (bounded).
    QByteArray AbertoNoVisor(const QString& marca) const
    {
        for (int i = 0; i < 300 && !QFile::exists(marca); ++i) QThread::msleep(100);
        return Le(marca);
    }
    QJsonObject Relatorio(const QString& nome = "r.json") const { return QJsonDocument::fromJson(Le(Caminho(nome))).object(); }
    static std::map<QString, QString> Desfechos(const QJsonObject& relatorio)
    {
        std::map<QString, QString> d;
        for (const QJsonValue& v : relatorio["companies"].toArray())
            d[v["code"].toString()] = v["outcome"].toString();
        return d;
    }
    // A company's first error item in the report; empty when it has none.
    static QJsonObject PrimeiroErro(const QJsonObject& relatorio, const QString& codigo)
    {
        for (const QJsonValue& v : relatorio["companies"].toArray())
            if (v["code"].toString() == codigo) return v["errors"].toArray().first().toObject();
        return {};
    }

    // A CSV file as Python's csv module reads it: its rows of fields.
    static std::vector<QStringList> LeCsvPython(const QString& caminho)
    {
        QProcess p;
        p.start("python3", {"-c",
                            "import csv, json, sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    print(json.dumps(list(csv.reader(f, strict=True))))",
                            caminho});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return LinhasJson(p.readAllStandardOutput());
    }
    // A JSON array of arrays of values as rows of texts (null as empty).
    static std::vector<QStringList> LinhasJson(const QByteArray& json)
    {
        std::vector<QStringList> linhas;
        for (const QJsonValue& l : QJsonDocument::fromJson(json).array()) {
            QStringList campos;
            for (const QJsonValue& v : l.toArray()) campos.append(v.toString());
            linhas.push_back(campos);
        }
        return linhas;
    }

    QTemporaryDir mTemporaria;
    // Variables the program gets on top of this process's environment.
    std::map<QString, QString> mAmbiente;
};

// Reads standard error until it holds `marca`.
inline bool EsperaErro(QProcess& p, QByteArray& lido, const QByteArray& marca)
{
    while (!lido.contains(marca)) {
        if (p.state() == QProcess::NotRunning) return false;
        p.waitForReadyRead(1000);
        lido += p.readAllStandardError();
    }
    return true;
}

// Sends `sinal` and reads standard error until the program says it stops
// after the current company.
inline bool PedeParagem(QProcess& p, QByteArray& lido, int sinal = SIGINT)
{
    kill(static_cast<pid_t>(p.processId()), sinal);
    return EsperaErro(p, lido, "stopping after");
}

// The second signal, again and again until the program ends: a cancel that
// comes before the text starts does nothing. Bounded (about five minutes), so
// a text never interrupted is a failure, not a hang. True when it ended.
inline bool InterrompeAteAcabar(QProcess& p, int sinal = SIGINT)
{
    for (int i = 0; i < 1500 && !p.waitForFinished(200); ++i) kill(static_cast<pid_t>(p.processId()), sinal);
    return p.state() == QProcess::NotRunning;
}
