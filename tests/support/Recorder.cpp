/*
 * Enters Transform and Recorder in the type registry, the latter as TestRecorder with two fields
 * and one method.
 */
#include "support/Recorder.h"

#include "platform/data/FieldCodec.h"

namespace grel::test {

void RegisterRecorder() {
  TypeRegistry::Register<Transform>("Transform");
  TypeRegistry::Register<Recorder>("TestRecorder")
      .Field("label", &Recorder::label)
      .Field("other", &Recorder::other)
      .Method("Tick", &Recorder::Tick);
}

}  // namespace grel::test
