/*
 * Lets scripts create SOAP clients and turns the methods they call on them into remote calls. The
 * function handler gives each new client to the parser under ClientClass, and the method handler
 * later accepts an object only if the parser reports that same class name for it. Script values
 * are converted on the way in, and the remote answer goes back through Result.
 */
#include "Libs/services/soap/soap_script.h"

#include "Libs/services/files/directory_xml.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/soap/soap_client.h"

#include <vector>

namespace framework {

namespace {

const QString ClientClass = QStringLiteral("TSOAPClient");
constexpr int32_t DefaultTimeOut = 60000;

} // namespace

void SOAPFunctionHandler(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                         TScriptValue& Result)
{
    // Names are compared case-sensitively here, so they must arrive in lower case. A wrong number
    // of arguments leaves Result as the caller passed it.
    if (Name == QLatin1String("tsoapclient.create")) {
        if (!Params || ParamCount < 1 || ParamCount > 3)
            return;
        const bool compress = ParamCount > 1 && ValueToBoolean((*Params)[1]);
        const int32_t timeOut = ParamCount > 2 ? ValueToInteger((*Params)[2]) : DefaultTimeOut;
        auto client = std::make_unique<TSOAPClient>(ValueToText((*Params)[0]), compress, timeOut);
        Result = TScriptValue(Parser.CreateObject(std::move(client), ClientClass));
    } else if (Name == QLatin1String("directorytoxml")) {
        if (!Params || ParamCount != 1)
            return;
        Result = TScriptValue(DirectoryToXML(ValueToText((*Params)[0])));
    }
}

void SOAPMethodHandler(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                       int32_t ParamCount, TScriptValue& Result)
{
    // Null stands for "not handled", and both early returns below leave it in place.
    Result = TScriptValue::Null();
    if (Name.compare(QLatin1String("free"), Qt::CaseInsensitive) == 0 || Parser.Objects.ClassNameOf(Instance) != ClientClass)
        return;
    auto* client = dynamic_cast<TSOAPClient*>(Instance);
    if (!client)
        return;
    QString method = Name;
    int32_t count = ParamCount;
    int32_t instance = 0;
    if (method.startsWith(u'_')) {
        method = method.mid(1);
        if (count > 0) {
            // Lowered first, so that count is the index of the last argument: with three
            // arguments, Params[2] becomes the instance and only the first two are sent.
            --count;
            instance = ValueToInteger(Params[size_t(count)]);
        }
    }
    std::vector<TSOAPParam> params;
    params.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        params.emplace_back(Params[size_t(i)]);
    Result = client->Call(method, params.data(), count, instance);
    if (Result.IsNull())
        Result = TScriptValue(int32_t(0));
}

} // namespace framework
