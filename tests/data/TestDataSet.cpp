#include "data/dataset/DataSet.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using DataSetTeste = teste::AmbienteTeste;

TEST_F(DataSetTeste, Placeholder) { SUCCEED(); }

}  // namespace
}  // namespace pdv
