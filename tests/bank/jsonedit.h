// Edits of a bank's JSON for the tests: one element changed, removed or appended.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace dlt::test {

// Replaces (or, with no value, removes) the element at a path such as "questions/1/hint";
// an index one past the end of a list appends.
inline QJsonValue Changed(const QJsonValue &node, QStringList path, const std::optional<QJsonValue> &value)
{
    if (path.isEmpty())
        return value.value_or(QJsonValue());
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = head.toInt();
        if (path.isEmpty() && !value)
            array.removeAt(index);
        else if (index == array.size())
            array.append(Changed(QJsonValue(), path, value));
        else
            array[index] = Changed(array[index], path, value);
        return array;
    }
    QJsonObject object = node.toObject();
    if (path.isEmpty() && !value)
        object.remove(head);
    else
        object[head] = Changed(object.value(head), path, value);
    return object;
}

} // namespace dlt::test
