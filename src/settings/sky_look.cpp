/*
 * Builds the table that ties field names to the members of SkyLook and returns the same table on
 * each call. The strings are what field data refers to, so renaming one breaks data written with
 * the old name.
 */
#include "settings/sky_look.h"

#include "platform/fields/field_codec.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"

const RecordType& SkyLook::fieldTable() {
    static const RecordType t = RecordType::define<SkyLook>("SkyLook")
                                    .field("sky", &SkyLook::sky)
                                    .field("ambientSkyColor", &SkyLook::ambientSkyColor)
                                    .field("ambientGroundColor", &SkyLook::ambientGroundColor)
                                    .field("fogColor", &SkyLook::fogColor)
                                    .field("sunColor", &SkyLook::sunColor)
                                    .field("sunIntensity", &SkyLook::sunIntensity)
                                    .field("groundColor", &SkyLook::groundColor);
    return t;
}
