/*
 * Turns each failure of market-data access into one exception value that holds both the structured
 * case and its ready-made Chinese message. The static factories wrap their arguments in the
 * matching case and go through the one private constructor, which renders the text straight away
 * by visiting the variant. Callers can therefore branch on the case or show the text without
 * formatting anything again.
 */
#include "data/TolvaError.h"

namespace vantrel {
namespace {

// The visitor must accept every alternative of Kind: a case added to the variant without an
// overload here does not compile.
struct Describe {
    std::string operator()(const TolvaError::Api& e) const
    {
        return "数据接口错误 " + std::to_string(e.code) + ":" + e.message;
    }
    std::string operator()(const TolvaError::Http& e) const { return "数据服务返回 HTTP " + std::to_string(e.status); }
    // Only the text is shown; the fault stays readable through the case itself.
    std::string operator()(const TolvaError::Decoding& e) const { return "数据解析失败:" + e.text; }
    std::string operator()(const TolvaError::Network& e) const { return "网络请求失败:" + e.text; }
    std::string operator()(const TolvaError::MissingKey&) const
    {
        return "缺少同花顺数据 API Key,请在 设置 › 数据源 填写";
    }
    std::string operator()(const TolvaError::InvalidKey&) const
    {
        return "已保存的同花顺数据 API Key 无效(含控制字符),请在 设置 › 数据源 重新填写并保存";
    }
    std::string operator()(const TolvaError::Oversized& e) const
    {
        // The shift divides by 1,048,576 and rounds down, so 67,108,864 bytes reads as 64 MB and a
        // limit below one such unit would read as 0.
        return "数据服务的回应超过 " + std::to_string(e.limitBytes >> 20) + " MB,已停止接收";
    }
    std::string operator()(const TolvaError::RepeatedRows& e) const
    {
        return "数据服务返回了重复行:" + e.path + " 的后续分页再次给出 " + e.thscode + ",本次结果未采用";
    }
    std::string operator()(const TolvaError::TooSlow& e) const
    {
        return "数据服务太慢:每秒不到 " + std::to_string(e.bytesPerSecond) + " 字节已持续 " +
            std::to_string(e.seconds) + " 秒,已停止接收";
    }
    std::string operator()(const TolvaError::TooManyRows& e) const
    {
        return e.endpoint + " 一个交易日返回 " + std::to_string(e.rows) + " 行,多于全部上市 A 股(至多 " +
            std::to_string(e.limit) + "),数据有误,未采用";
    }
};

} // namespace

// kind_ is declared before description_ and so is initialized first; the visit reads the member
// because the parameter has already been moved from.
TolvaError::TolvaError(Kind kind) : kind_(std::move(kind)), description_(std::visit(Describe{}, kind_)) {}

TolvaError TolvaError::api(std::int64_t code, std::string message)
{
    return TolvaError(Api{code, std::move(message)});
}

TolvaError TolvaError::noMatchingShare(const std::string& query)
{
    // Being an ordinary Api case, it is described with the usual prefix and the number 3001 before
    // this message.
    return api(3001, "没有匹配的 A 股:" + query);
}
TolvaError TolvaError::http(std::int64_t status)
{
    return TolvaError(Http{status});
}
TolvaError TolvaError::decoding(std::string text, JsonFault fault)
{
    return TolvaError(Decoding{std::move(text), fault});
}
TolvaError TolvaError::network(std::string text)
{
    return TolvaError(Network{.text = std::move(text)});
}
TolvaError TolvaError::network(NetworkFailure failure)
{
    return TolvaError(std::move(failure));
}
TolvaError TolvaError::missingKey()
{
    return TolvaError(MissingKey{});
}
TolvaError TolvaError::invalidKey()
{
    return TolvaError(InvalidKey{});
}
TolvaError TolvaError::oversized(std::int64_t limitBytes)
{
    return TolvaError(Oversized{limitBytes});
}
TolvaError TolvaError::repeatedRows(std::string path, std::string thscode)
{
    return TolvaError(RepeatedRows{std::move(path), std::move(thscode)});
}
TolvaError TolvaError::tooSlow(std::int64_t bytesPerSecond, std::int64_t seconds)
{
    return TolvaError(TooSlow{bytesPerSecond, seconds});
}
TolvaError TolvaError::tooManyRows(std::string endpoint, std::int64_t rows, std::int64_t limit)
{
    return TolvaError(TooManyRows{std::move(endpoint), rows, limit});
}

} // namespace vantrel
