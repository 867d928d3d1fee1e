/*
 * Edits never touch the shared object: they build a changed copy and swap it in, so records that
 * share the old one keep it.
 */
#include "vesko_play/services/catalog/field_values.h"

namespace vesko {

const Json& ExtraFields::all() const
{
    static const Json NONE = Json::object();
    return fields_ ? *fields_ : NONE;
}

void ExtraFields::set(std::string_view key, Json value)
{
    Json changed = all();
    changed[std::string(key)] = std::move(value);
    assign(std::move(changed));
}

void ExtraFields::assign(Json object)
{
    fields_ =
        object.is_object() && !object.empty() ? std::make_shared<const Json>(std::move(object)) : nullptr;
}

// Needs a non-null `fields_`, which `find` checks first; `assign` keeps null for an empty object.
const Json* ExtraFields::lookup(std::string_view key) const
{
    const auto found = fields_->find(key);
    return found == fields_->end() ? nullptr : &*found;
}

std::string ExtraFields::lookup_text(std::string_view key) const
{
    return text_or(field(*fields_, key));
}

} // namespace vesko
