#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

namespace Kivo {

TreeNodeSource* TreeSource::findNode(UID uid) const
{
    return m_nodeIndex.value(uid, nullptr);
}

void TreeSource::registerNode(TreeNodeSource* node)
{
    if (node)
        m_nodeIndex.insert(node->uid(), node);
}

void TreeSource::forgetNode(UID uid)
{
    m_nodeIndex.remove(uid);
}

} // namespace Kivo
