#pragma once

#include <QString>

// What the document's queries ask of the element kinds that answer them: text runs give
// the characters of theirs that the selection covers, input elements their value.
class IFormValueSource
{
public:
    virtual ~IFormValueSource() = default;
    virtual QString Value() const = 0;
};
