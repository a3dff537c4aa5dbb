/*
 * Gathers the script as a list with one entry per line, so the list's size is the running line
 * count that steers both loops. Whole procedures are added while there is room, then single
 * statements fill up to the exact count, and the entries are joined at the end. An entry must
 * therefore never contain a line break of its own.
 */
#pragma once

#include <QString>
#include <QStringList>

// A framework script of about `lines` lines (10,000 lines make about 300 KB): procedures of
// some thirty lines each with if, while, for, case and try statements, calls with nested
// arguments, strings and comments, each calling the one before, then a main block.
inline QString MakeScript(int lines)
{
    QStringList out;
    out << QStringLiteral("const limit = 100 title = 'Totals';");
    // A pass adds 32 entries, the last one empty, and the margin of 40 keeps room for the main
    // block. With 100 lines the list grows from 1 to 33 to 65 and stops, as 65 + 40 is not below
    // 100. At 41 lines or fewer no procedure is written.
    for (int i = 1; out.size() + 40 < lines; ++i) {
        // The first procedure has none before it, so it names Abs instead.
        const QString previous = i > 1 ? QStringLiteral("Calc%1").arg(i - 1) : QStringLiteral("Abs");
        out << QStringLiteral("// Procedure %1: totals of a batch of payments, with the usual checks of amounts and dates").arg(i)
            << QStringLiteral("function Calc%1(a, b: integer; s: string = 'none'): integer;").arg(i)
            << QStringLiteral("begin")
            << QStringLiteral("  result := 0; { the running total, returned to the caller }")
            << QStringLiteral("  if (a > b) and (b >= 0) then")
            << QStringLiteral("    result := a - b")
            << QStringLiteral("  else begin")
            << QStringLiteral("    result := Max(a, b) * 2 + Length(s);")
            << QStringLiteral("  end;")
            << QStringLiteral("  k := 0;")
            << QStringLiteral("  while (k < a) and (k < limit) do")
            << QStringLiteral("  begin")
            << QStringLiteral("    k := k + 1;")
            << QStringLiteral("    if k mod 3 = 0 then continue;")
            << QStringLiteral("    total := total + %1(k, Min(a, Abs(b - k)), 'step');").arg(previous)
            << QStringLiteral("  end;")
            << QStringLiteral("  for j := 1 to b - 1 do")
            << QStringLiteral("    list[j] := Format('%d: %s', IntToStr(j), UpperCase(s + 'x'));")
            << QStringLiteral("  case a mod 4 of")
            << QStringLiteral("    0: text := 'zero, nothing to pay this time';")
            << QStringLiteral("    1: text := 'one' + s;")
            << QStringLiteral("    2: begin text := Copy(s, 1, 2); end;")
            << QStringLiteral("  else")
            << QStringLiteral("    text := '';")
            << QStringLiteral("  end;")
            << QStringLiteral("  try")
            << QStringLiteral("    obj.Items[a] := StrToInt(s) div (b + 1);")
            << QStringLiteral("  except")
            << QStringLiteral("    result := -1; // a bad number in the text: the batch is refused")
            << QStringLiteral("  end;")
            << QStringLiteral("end;")
            << QString();
    }
    // Fills the rest, 35 lines in the example of 100. The size before each append becomes the
    // argument, so no two of these lines are equal.
    while (out.size() < lines)
        out << QStringLiteral("total := total + Calc1(%1, 2, title); // main block").arg(out.size());
    // The break goes between lines only; the text does not end with one.
    return out.join(QStringLiteral("\r\n"));
}
