#pragma once
// The fixed tree of known server commands and variables shown in the remote console. No widget code.
#include <QList>
#include <QString>

struct RemoteCommandNode {
    QString text;
    QString parent;  // empty for a root
};

// Every node in the order of insertion: each parent comes before its children.
const QList<RemoteCommandNode>& RemoteCommandTree();
