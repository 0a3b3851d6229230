#!/usr/bin/env python3
"""Writes db/main/300_seed_reports.sql from the templates in db/reports/.

Each template listed in db/reports/manifest.txt becomes one REPORTS row
(PADRAO_RP = 1). The template bytes travel as hexadecimal binary literals
appended in chunks, so no literal comes near the server's length limits and
no character of the template can disturb the script.

Run after changing any file of db/reports/:  scripts/generate_report_seed.py
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
REPORTS = ROOT / "db" / "reports"
OUTPUT = ROOT / "db" / "main" / "300_seed_reports.sql"
CHUNK = 4000  # bytes per literal (8000 hexadecimal digits)
# Delivered templates take codes of their own, far above the generator
# COD_REPORTS, which stays untouched for the templates operators create.
FIRST_CODE = 900001


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    lines = [
        "/*",
        "  Standard report templates (PADRAO_RP = 1), generated from db/reports/",
        "  by scripts/generate_report_seed.py. Do not edit by hand.",
        "*/",
        "",
    ]
    code = FIRST_CODE - 1
    for raw in (REPORTS / "manifest.txt").read_text(encoding="utf-8").splitlines():
        if not raw.strip() or raw.startswith("#"):
            continue
        code += 1
        name, key, description, order = (raw.split("|") + [""] * 4)[:4]
        content = (REPORTS / name).read_bytes()
        key_sql = quoted(key) if key else "NULL"
        order_sql = quoted(order) if order else "NULL"
        chunks = [content[i:i + CHUNK] for i in range(0, len(content), CHUNK)] or [b""]
        lines.append(f"-- {name}")
        lines.append(
            "INSERT INTO REPORTS (CODIGO_RP, DESCRICAO_RP, NOMEARQUIVO_RP, ARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, "
            f"DTALTER_RP, ORDEM_RP, SISTEMA_RP, USUARIO_RP) VALUES ({code}, "
            f"{quoted(description)}, {quoted(name)}, X'{chunks[0].hex().upper()}', {key_sql}, 1, "
            f"'2024-01-01 00:00:00', {order_sql}, 8, NULL);")
        for chunk in chunks[1:]:
            lines.append(
                f"UPDATE REPORTS SET ARQUIVO_RP = ARQUIVO_RP || X'{chunk.hex().upper()}' "
                f"WHERE NOMEARQUIVO_RP = {quoted(name)};")
        lines.append("")
    OUTPUT.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
