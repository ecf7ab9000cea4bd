#include "contract/Variante.h"

#include "contract/Erro.h"

#include <cmath>
#include <limits>

namespace orv {

namespace {
const QString kOrigem = QStringLiteral("Variante");

[[noreturn]] void Incompativel(TipoVariante tem, TipoVariante quer)
{
    LevantaTiposIncompativeis(kOrigem, QStringLiteral("%1 where %2 is expected").arg(NomeTipo(tem), NomeTipo(quer)));
}
}  // namespace

QString NomeTipo(TipoVariante tipo)
{
    switch (tipo) {
    case TipoVariante::Vazio: return QStringLiteral("Empty");
    case TipoVariante::Nulo: return QStringLiteral("Null");
    case TipoVariante::Booleano: return QStringLiteral("Boolean");
    case TipoVariante::Inteiro16: return QStringLiteral("Integer");
    case TipoVariante::Inteiro32: return QStringLiteral("Long");
    case TipoVariante::Duplo: return QStringLiteral("Double");
    case TipoVariante::Texto: return QStringLiteral("String");
    case TipoVariante::Data: return QStringLiteral("Date");
    case TipoVariante::Objecto: return QStringLiteral("Object");
    case TipoVariante::Bytes: return QStringLiteral("Byte()");
    }
    return QStringLiteral("?");
}

// A reference to a reference takes over its target, so chains never grow beyond one step. The
// variable referred to must outlive the reference.
Variante Variante::Referencia(Variante& alvo)
{
    Variante ref;
    ref.mAlvo = alvo.mAlvo ? alvo.mAlvo : &alvo;
    return ref;
}

TipoVariante Variante::Tipo() const
{
    // The cast relies on TipoVariante listing its values in the same order as the alternatives of
    // the variant; change both together.
    return static_cast<TipoVariante>(Alvo().index());
}

bool Variante::Booleano() const
{
    if (auto v = std::get_if<bool>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Booleano);
}

int16_t Variante::Inteiro16() const
{
    if (auto v = std::get_if<int16_t>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Inteiro16);
}

int32_t Variante::Inteiro32() const
{
    if (auto v = std::get_if<int32_t>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Inteiro32);
}

double Variante::Duplo() const
{
    if (auto v = std::get_if<double>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Duplo);
}

// The result points into this value or the one it refers to, so it must not be used after that is
// reassigned or destroyed.
const QString& Variante::Texto() const
{
    if (auto v = std::get_if<QString>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Texto);
}

const QDateTime& Variante::Data() const
{
    if (auto v = std::get_if<QDateTime>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Data);
}

// An empty reference still counts as an object here and is returned as it is; the caller must test
// it.
RefObjecto Variante::Objecto() const
{
    if (auto v = std::get_if<RefObjecto>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Objecto);
}

const QByteArray& Variante::Bytes() const
{
    if (auto v = std::get_if<QByteArray>(&Alvo())) return *v;
    Incompativel(Tipo(), TipoVariante::Bytes);
}

int32_t Variante::ComoInteiro32() const
{
    const Dados& d = Alvo();
    auto arredonda = [](double x) -> int32_t {
        // Banker's rounding, as late binding converts a double to an integer.
        double r = std::nearbyint(x);
        // The test is negated so that NaN, which fails every comparison, also overflows. Under the
        // default rounding mode 2.5 gives 2 and 3.5 gives 4; 2147483647.5 rounds up to 2147483648
        // and raises error 6.
        if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
            Levanta(CodigoErro::Transbordo, kOrigem, QStringLiteral("Overflow"));
        return static_cast<int32_t>(r);
    };
    if (auto v = std::get_if<int16_t>(&d)) return *v;
    if (auto v = std::get_if<int32_t>(&d)) return *v;
    // True is -1 in automation, not the 1 that C++ would give.
    if (auto v = std::get_if<bool>(&d)) return *v ? -1 : 0;
    if (auto v = std::get_if<double>(&d)) return arredonda(*v);
    if (std::holds_alternative<std::monostate>(d)) return 0;
    if (auto v = std::get_if<QString>(&d)) {
        bool ok = false;
        // The text is read as a double and then rounded, so " 2.5 " gives 2. Text that is no
        // number falls through to error 13.
        double x = v->trimmed().toDouble(&ok);
        if (ok) return arredonda(x);
    }
    if (std::holds_alternative<Nulo>(d)) Levanta(CodigoErro::UsoInvalidoNulo, kOrigem, QStringLiteral("Invalid use of Null"));
    Incompativel(Tipo(), TipoVariante::Inteiro32);
}

QString Variante::ComoTexto() const
{
    const Dados& d = Alvo();
    if (auto v = std::get_if<QString>(&d)) return *v;
    if (auto v = std::get_if<int16_t>(&d)) return QString::number(*v);
    if (auto v = std::get_if<int32_t>(&d)) return QString::number(*v);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3".
    if (auto v = std::get_if<double>(&d)) return QString::number(*v, 'g', 15);
    if (auto v = std::get_if<bool>(&d)) return *v ? QStringLiteral("True") : QStringLiteral("False");
    if (auto v = std::get_if<QDateTime>(&d)) return v->toString(Qt::ISODate);
    if (std::holds_alternative<std::monostate>(d)) return QString();
    if (std::holds_alternative<Nulo>(d)) Levanta(CodigoErro::UsoInvalidoNulo, kOrigem, QStringLiteral("Invalid use of Null"));
    Incompativel(Tipo(), TipoVariante::Texto);
}

bool Variante::ComoBooleano() const
{
    const Dados& d = Alvo();
    if (auto v = std::get_if<bool>(&d)) return *v;
    if (auto v = std::get_if<int16_t>(&d)) return *v != 0;
    if (auto v = std::get_if<int32_t>(&d)) return *v != 0;
    if (auto v = std::get_if<double>(&d)) return *v != 0.0;
    if (std::holds_alternative<std::monostate>(d)) return false;
    if (std::holds_alternative<Nulo>(d)) Levanta(CodigoErro::UsoInvalidoNulo, kOrigem, QStringLiteral("Invalid use of Null"));
    // Text, dates and objects end here with error 13; even the text "True" is not converted.
    Incompativel(Tipo(), TipoVariante::Booleano);
}

void Variante::Atribui(const Variante& valor)
{
    // The copy is taken before anything is written, so assigning a variable to itself, directly or
    // through a reference, keeps its value. It also drops the source's reference: only the value
    // is stored.
    Variante simples = valor.Valor();
    if (mAlvo)
        mAlvo->mValor = std::move(simples.mValor);
    else
        mValor = std::move(simples.mValor);
}

Variante Variante::Valor() const
{
    Variante v;
    v.mValor = Alvo();
    return v;
}

}  // namespace orv
