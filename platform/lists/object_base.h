#pragma once

// Common base of heterogeneous objects that generic containers hold and may own
// (string lists with objects, pointer lists). Deleting through it is safe.
class TObjectBase
{
public:
    TObjectBase() = default;
    TObjectBase(const TObjectBase&) = default;
    TObjectBase& operator=(const TObjectBase&) = default;
    virtual ~TObjectBase() = default;
};
