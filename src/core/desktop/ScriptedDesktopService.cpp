/*
 * Each override appends a Registro tagged with its kind to registros, then answers from a script
 * queue or from a fixed flag. proxima takes the next answer from a queue, or the fallback when the
 * queue is empty. Boxes that only have Ok never use a scripted answer; questions, input boxes and
 * both file dialogs do, and the two file dialogs share one queue. doTipo and textosDasCaixas read
 * the records back in order, and limpa empties the records and queues but leaves the three flags
 * as they are.
 */
#include "core/desktop/ScriptedDesktopService.h"

namespace pdv {

namespace {
// The next scripted answer, or `semResposta` when the script has run out.
template <class T, class U> U proxima(std::deque<T>& fila, U semResposta)
{
    // An empty queue never throws; it gives the caller's fallback.
    if (fila.empty()) return semResposta;
    U r = std::move(fila.front());
    fila.pop_front();
    return r;
}
} // namespace

void ScriptedDesktopService::registra(QString tipo, QString titulo, QString texto)
{
    Registro r;
    r.tipo = std::move(tipo);
    r.titulo = std::move(titulo);
    r.texto = std::move(texto);
    registros.push_back(std::move(r));
}

DesktopService::Resposta ScriptedDesktopService::mostraCaixa(const Caixa& caixa)
{
    registros.push_back(
        {QStringLiteral("caixa"), caixa.titulo, caixa.texto, caixa.icone, caixa.botoes, caixa.padrao});
    // Only boxes with Sim/Nao take from respostas, so a script needs answers for questions alone.
    if (caixa.botoes == Botoes::Ok) return Resposta::Ok;
    // A question with no scripted answer gives the box's own default button.
    return proxima(respostas, caixa.padrao);
}

std::optional<QString> ScriptedDesktopService::pedeTexto(const QString& titulo, const QString& rotulo,
                                                         const QString&, bool)
{
    registra(QStringLiteral("texto"), titulo, rotulo);
    // A null QString, whether scripted or from an empty queue, becomes nullopt; an empty but
    // non-null QString is returned as an answer.
    const QString r = proxima(textos, QString());
    if (r.isNull()) return std::nullopt;
    return r;
}

QString ScriptedDesktopService::escolheArquivo(const QString& titulo, const QString& pasta,
                                               const QString& filtro)
{
    // The folder and the filter are joined with '|' into one texto, so a test can check both with
    // one comparison.
    registra(QStringLiteral("arquivo"), titulo, pasta + u'|' + filtro);
    return proxima(arquivos, QString());
}

QString ScriptedDesktopService::escolheArquivoParaSalvar(const QString& titulo, const QString& caminho,
                                                         const QString& filtro)
{
    registra(QStringLiteral("salvar"), titulo, caminho + u'|' + filtro);
    // Uses the same arquivos queue as escolheArquivo, so opens and saves take their answers in
    // call order.
    return proxima(arquivos, QString());
}

bool ScriptedDesktopService::abreEndereco(const QUrl& endereco)
{
    registra(QStringLiteral("endereco"), {}, endereco.toString());
    return enderecoAbre;
}

bool ScriptedDesktopService::iniciaPrograma(const QString& programa, const QStringList& argumentos)
{
    registra(QStringLiteral("programa"), programa, argumentos.join(u' '));
    // Always reports success; there is no flag for a program that fails to start.
    return true;
}

bool ScriptedDesktopService::ajustaRelogio(const QDateTime& momento)
{
    registra(QStringLiteral("relogio"), {}, momento.toString(Qt::ISODate));
    return relogioAjustavel;
}

void ScriptedDesktopService::travaEntrada(bool travar)
{
    registra(QStringLiteral("trava"), {}, travar ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ScriptedDesktopService::abreCalculadora()
{
    registra(QStringLiteral("calculadora"), {}, {});
    return calculadoraDisponivel;
}

void ScriptedDesktopService::notifica(const QString& titulo, const QString& texto)
{
    registra(QStringLiteral("notificacao"), titulo, texto);
}

std::vector<ScriptedDesktopService::Registro> ScriptedDesktopService::doTipo(const QString& tipo) const
{
    std::vector<Registro> r;
    for (const auto& reg : registros)
        if (reg.tipo == tipo) r.push_back(reg);
    return r;
}

QStringList ScriptedDesktopService::textosDasCaixas() const
{
    QStringList r;
    for (const auto& reg : registros)
        if (reg.tipo == u"caixa") r << reg.texto;
    return r;
}

// relogioAjustavel, calculadoraDisponivel and enderecoAbre keep their values.
void ScriptedDesktopService::limpa()
{
    registros.clear();
    respostas.clear();
    textos.clear();
    arquivos.clear();
}

} // namespace pdv
