#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The platform's string list as a control's property holds it: lines of text that tell
// their owner of every change (OnChange), so that the owner rebuilds what it makes from
// them.
class TStrings
{
public:
    const QStringList& Lines() const { return fLines; }
    int Count() const { return int(fLines.size()); }
    // Every line followed by a line feed.
    QString Text() const
    {
        QString text;
        for (const QString& line : fLines)
            text += line + u'\n';
        return text;
    }
    // Splits at CR LF, LF or CR; one change.
    void SetText(const QString& Value)
    {
        QString text = Value;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (text.endsWith(u'\n'))
            text.chop(1);
        fLines = text.isEmpty() && Value.isEmpty() ? QStringList() : text.split(u'\n');
        Changed();
    }
    void Add(const QString& Line)
    {
        fLines << Line;
        Changed();
    }
    void Assign(const TStrings& Source)
    {
        fLines = Source.fLines;
        Changed();
    }
    void Clear()
    {
        fLines.clear();
        Changed();
    }

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

    QStringList fLines;
};
