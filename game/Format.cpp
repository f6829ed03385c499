// The line formatter behind every text the game writes.
#include "Format.h"

#include <cctype>

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        size_t j = i + 1;
        size_t width = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            width = width * 10 + static_cast<size_t>(format[j++] - '0');
        const char conversion = j < format.size() ? static_cast<char>(std::tolower(format[j])) : 0;
        std::string text;
        if (conversion == '%' && width == 0) {
            text = "%";
        } else if (conversion == 'd' || conversion == 's') {
            if (next != args.end()) {
                if (const auto* n = std::get_if<int64_t>(&*next))
                    text = std::to_string(*n);
                else
                    text = std::string(std::get<std::string_view>(*next));
                ++next;
            }
            if (text.size() < width) text.insert(0, width - text.size(), ' ');
        } else {
            out += format[i]; // not a conversion: keep the percent sign as it stands
            continue;
        }
        out += text;
        i = j;
    }
    return out;
}
