// The JSON writer's tables of fields: whatever order a table lists its
// fields in, the object comes out as QJsonDocument::Indented writes the same
// QJsonObject, byte for byte (its keys in QJsonObject's order), a field that
// is not there left out.
#include "tessaly/core/report/EscritorJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

struct Folha {
    QString texto;
    std::optional<int> numero;
};

struct Ramo {
    bool ligado = false;
    std::vector<Folha> folhas;
    QStringList nomes;
    std::optional<Folha> extra;
};

// Keys that sort apart only on a later character, on case, on '_' against
// a letter, or as a prefix of another, listed in no order.
constexpr auto kCamposFolha = CamposJson<Folha>({
    {"numero", [](auto& j, const auto& f) { j.Opcional(f.numero); }},
    {"a_b", [](auto& j, const auto& f) { j.Texto(f.texto); }},
    {"ab", [](auto& j, const auto&) { j.Logico(true); }},
    {"aB", [](auto& j, const auto&) { j.Nulo(); }},
    {"a", [](auto& j, const auto&) { j.Inteiro(-1); }},
    {"Z", [](auto& j, const auto&) { j.Inteiro(0); }},
});

constexpr auto kCamposRamo = CamposJson<Ramo>({
    {"vazia", [](auto& j, const auto&) { j.Objectos(kCamposFolha, std::vector<Folha>{}); }},
    {"folhas", [](auto& j, const auto& r) { j.Objectos(kCamposFolha, r.folhas); }},
    {"nomes", [](auto& j, const auto& r) { j.Textos(r.nomes); }},
    // Only when the branch is on.
    {"ligado", [](auto& j, const auto& r) { j.Logico(r.ligado); }, [](const Ramo& r) { return r.ligado; }},
    {"extra", [](auto& j, const auto& r) { j.Objecto(kCamposFolha, *r.extra); }, [](const Ramo& r) { return r.extra.has_value(); }},
});

QJsonObject FolhaQ(const Folha& f)
{
    return {{"numero", f.numero ? QJsonValue(*f.numero) : QJsonValue(QJsonValue::Null)},
            {"a_b", f.texto},
            {"ab", true},
            {"aB", QJsonValue::Null},
            {"a", -1},
            {"Z", 0}};
}

QByteArray Referencia(const Ramo& r)
{
    QJsonArray folhas;
    for (const Folha& f : r.folhas) folhas.append(FolhaQ(f));
    QJsonObject o{{"vazia", QJsonArray()}, {"folhas", folhas}, {"nomes", QJsonArray::fromStringList(r.nomes)}};
    if (r.ligado) o["ligado"] = true;
    if (r.extra) o["extra"] = FolhaQ(*r.extra);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

TEST(EscritorJson, AnObjectFromATableIsWhatQJsonDocumentWritesForTheSameObject)
{
    const struct Caso {
        const char* nome;
        Ramo ramo;
    } casos[] = {
        {"every field", {true, {{"um", 1}, {"dois \"2\"", std::nullopt}}, {"x", ""}, Folha{"extra", 3}}},
        {"the optional fields left out, the lists empty", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EscritorJson j(0);
        j.Objecto(kCamposRamo, c.ramo);
        EXPECT_EQ(j.Termina().toStdString(), Referencia(c.ramo).toStdString());
    }
}

}  // namespace
