/*
 * Ties every data member of the flight sample to a text name through a member pointer, giving one
 * table that describes the type by field.
 */
#include "recorder/data_reading_structure.h"

#include "platform/fields/field_codec.h"

const RecordType& DataReadingStructure::fieldTable() {
    using D = DataReadingStructure;
    // Built once, on the first call, even if threads race to it; later calls return the same
    // object. The names are separate strings, so renaming a member leaves its name as it was, and
    // a new member stays out of the table until it gets its own entry.
    static const RecordType t = RecordType::define<D>("DataReadingStructure")
                                    .field("Roll", &D::Roll)
                                    .field("Pitch", &D::Pitch)
                                    .field("Yaw", &D::Yaw)
                                    .field("Throttle", &D::Throttle)
                                    .field("Position", &D::Position)
                                    .field("Rotation", &D::Rotation)
                                    .field("Velocity", &D::Velocity)
                                    .field("AngularVelocity", &D::AngularVelocity)
                                    .field("Drag", &D::Drag)
                                    .field("AngularDrag", &D::AngularDrag)
                                    .field("LeftHanded", &D::LeftHanded);
    return t;
}
