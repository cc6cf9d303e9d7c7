#!/usr/bin/env python3
"""The table scripts/bench.sh prints, made from the runs it left in a folder.

Each row is one measure of one benchmark with its goal; the runs of a benchmark are its
bench-out/<program>-<n>.json files. The ratio column is the measure's own ratio to the outside
yardstick the benchmark timed in the same run (the raw library, one table rewrite, the sqlite3
shell), when it has one. Usage: bench_tabela.py <folder>
"""

import json
import re
import statistics
import sys
from pathlib import Path

# program, benchmark name (regex, from its start), field, how to show it, goal (operator, limit,
# on which field: the measure or the ratio), ratio field, yardstick, workload
LINHAS = [
    ("bench_atualizacao", r"BaseNova", "real_time", "s", ("<", 3, "medida"), None, None,
     "Atualização de uma base nova (instalação)"),
    ("bench_atualizacao", r"BaseCom\d+Linhas", "real_time", "s", ("<=", 2, "razao"), "razao",
     "uma reescrita de cada tabela alterada + base nova",
     "Atualização com linhas nas 8 maiores tabelas"),
    ("bench_atualizacao", r"BaseCom\d+Linhas", "real_time", "s", ("<", 10, "medida"), None, None,
     "Atualização com linhas nas 8 maiores tabelas (total)"),
    ("bench_atualizacao", r"SegundaExecucao", "real_time", "s", ("<", 0.5, "medida"), None, None,
     "Segunda execução da atualização"),
    ("bench_atualizacao", r"SegundaExecucao", "reescritas", "n", ("==", 0, "medida"), None, None,
     "Segunda execução: tabelas reescritas"),
    ("bench_abresql", r"AbreSqlContraSqlite3", "abresql_us", "us", ("<=", 1.5, "razao"), "razao",
     "SELECT … LIMIT 70 pela API C do sqlite3",
     "AbreSql, 1 000 000 produtos, 1º pacote de 70"),
    ("bench_abresql", r"AbreSqlContraSqlite3", "pior_forma_ms", "ms", ("<", 50, "medida"), None, None,
     "AbreSql: o pior formato de prefixo"),
    ("bench_procedimentos", r"PegaNumeroContraSqlite3", "programa_us", "us", ("<=", 3, "razao"), "razao",
     "SELECT + UPDATE numa transação pela API C do sqlite3",
     "usp_PegaNumero pelo texto T-SQL, 10 000 chamadas"),
    ("bench_procedimentos", r"InstrucaoSimples", "instrucao_us", "us", None, None, None,
     "Camada procedural: custo por instrução simples"),
    ("bench_estoque", r"AtuEstoqueContraSqlite3", "programa_us", "us", ("<=", 5, "razao"), "razao",
     "as mesmas leituras e escritas numa transação pela API C do sqlite3",
     "usp_AtuEstoque pelo texto T-SQL, 10 000 chamadas"),
    ("bench_ibpt", r"IbptContraSqlite3", "programa_ms", "ms", ("<", 2000, "medida"), None, None,
     "Tabela IBPT de 13 000 linhas"),
    ("bench_ibpt", r"IbptContraSqlite3", "programa_ms", "ms", ("<=", 2, "razao"), "razao",
     "as mesmas linhas numa transação pela API C do sqlite3",
     "Tabela IBPT de 13 000 linhas: razão"),
    ("bench_modulo_dados", r"AbreEstoqueContraSqlite3", "modelo_us", "us", ("<=", 1.5, "razao"), "razao",
     "o mesmo SQL pela API C do sqlite3",
     "tEstoque por SQL_CODIGO, 1 000 000 produtos, 1º pacote"),
    ("bench_modulo_dados", r"CriaTodosOsModelos", "real_time", "ms", ("<", 50, "medida"), None, None,
     "Criação de todos os modelos"),
    ("bench_modulo_dados", r"ExibeValores", "items_per_second", "/s", (">", 100000, "medida"), None, None,
     "Valores exibidos por segundo"),
    ("bench_planilha", r"ExportaPlanilha", "exporta_s", "s", ("<=", 2, "razao"), "razao",
     "libxlsxwriter sem formatos", "Planilha de 100 000 linhas × 10 colunas"),
    ("bench_listagem_pdf", r"ListagemPdf", "real_time", "ms", None, None, None,
     "Listagem de 10 000 linhas em PDF"),
    ("bench_inicio", r"SequenciaNaEstacaoAtual", "real_time", "ms", ("<", 300, "medida"), None, None,
     "Sequência de início, sem as esperas"),
    ("bench_ini", r"LeituraEAnalise", "s_analise", "s", ("<", 1, "medida"), "razao_leitura",
     "ler os bytes", "INI hostil de 16 MB, pior formato"),
    ("bench_ini", r"LeituraEAnalise", "mb_processo", "MB", ("<", 100, "medida"), None, None,
     "INI hostil de 16 MB: memória do processo"),
    ("bench_config", r"CarregaTodosOsParametros", "real_time", "us", None, None, None,
     "Leitura de todos os parâmetros"),
]

ESCALA = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def valor(b, campo, unidade):
    """The field in the row's unit; times come in the benchmark's own unit."""
    v = b[campo]
    if campo in ("real_time", "cpu_time"):
        v = v * ESCALA[b["time_unit"]] / ESCALA[unidade]
    return v


def execucoes(pasta, programa, padrao):
    """Per run of the program, the matching benchmarks (several when it has arguments)."""
    runs = []
    for arquivo in sorted(pasta.glob(programa + "-*.json")):
        try:
            dados = json.loads(arquivo.read_text())
        except json.JSONDecodeError:
            print(f"{arquivo}: incompleto (o programa ainda roda ou parou no meio), ignorado",
                  file=sys.stderr)
            continue
        casos = [b for b in dados.get("benchmarks", [])
                 if b.get("run_type", "iteration") == "iteration" and re.match(padrao, b["name"])
                 and not b.get("error_occurred")]
        if casos:
            runs.append(casos)
    return runs


def numero(v, unidade=""):
    if v is None:
        return "—"
    if unidade in ("/s", "n") or abs(v) >= 1000:
        return f"{v:,.0f}".replace(",", " ")
    if abs(v) >= 100:
        return f"{v:.0f}"
    if abs(v) >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}"


def cumpre(op, limite, v):
    return {"<": v < limite, "<=": v <= limite, ">": v > limite, "==": v == limite}[op]


def linha_tabela(celulas):
    return "| " + " | ".join(celulas) + " |"


def inicio_do_programa(pasta):
    """The start-up rows: the tool's one statement against the sqlite3 shell, and its bare start."""
    p = pasta / "startup"
    amostras = {}
    for nome in ("sqlite3", "versao", "sql"):
        f = p / (nome + ".us")
        if f.exists():
            amostras[nome] = [int(x) / 1000 for x in f.read_text().split()]
    if len(amostras) < 3:
        return []
    med = {k: statistics.median(v) for k, v in amostras.items()}
    def linha(carga, nome, meta, razao, padrao):
        v = amostras[nome]
        return linha_tabela([carga, meta, numero(min(v)), numero(med[nome]), numero(max(v)) + " ms",
                             razao, padrao])
    return [
        linha("pdvconfig-db sql de uma instrução", "sql", "—",
              f"{med['sql'] / med['sqlite3']:.2f} (shell sqlite3, {numero(med['sqlite3'])} ms)", "—"),
        linha("pdvconfig-db --version (processo, bibliotecas, Qt)", "versao", "—", "—", "—"),
    ]


def main():
    pasta = Path(sys.argv[1])
    print(linha_tabela(["Carga", "Meta", "mín", "mediana", "máx", "Razão (padrão externo)", "Veredito"]))
    print(linha_tabela(["---"] * 7))
    falhas = 0
    for programa, padrao, campo, unidade, meta, campo_razao, padrao_externo, carga in LINHAS:
        runs = execucoes(pasta, programa, padrao)
        if not runs:
            print(linha_tabela([carga, "—", "—", "—", "—", "—", "não executado"]))
            continue
        # A program measuring several shapes counts by its worst one.
        pior = max if meta is None or meta[0] != ">" else min
        medidas = [pior(valor(b, campo, unidade) for b in casos) for casos in runs]
        razoes = [pior(b[campo_razao] for b in casos if campo_razao in b) for casos in runs
                  if any(campo_razao in b for b in casos)] if campo_razao else []
        med = statistics.median(medidas)
        razao = statistics.median(razoes) if razoes else None
        texto_meta, veredito = "—", "—"
        if meta:
            op, limite, sobre = meta
            alvo = razao if sobre == "razao" else med
            texto_meta = f"{'razão' if sobre == 'razao' else ''} {op} {numero(limite, unidade)}".strip()
            if sobre == "medida" and unidade != "n":
                texto_meta += " " + unidade
            if alvo is not None:
                veredito = "cumprida" if cumpre(op, limite, alvo) else "NÃO cumprida"
                falhas += veredito != "cumprida"
        texto_razao = "—" if razao is None else f"{razao:.2f}" + (f" ({padrao_externo})" if padrao_externo else "")
        print(linha_tabela([carga, texto_meta, numero(min(medidas), unidade), numero(med, unidade),
                            numero(max(medidas), unidade) + ("" if unidade == "n" else " " + unidade),
                            texto_razao, veredito]))
    for linha in inicio_do_programa(pasta):
        print(linha)
    print()
    print(f"Metas não cumpridas: {falhas}")


if __name__ == "__main__":
    main()
