/*
 * Turns one device of the world into the C records that the getters hand out. build() goes through
 * the device part by part and takes each record and list node from the snapshot's own arena, so
 * the pointers between them stay valid as long as the snapshot does. It reads the device and its
 * configuration but changes neither; a later change shows up only in a newly built snapshot.
 */
#include "DeviceRecords.h"

#include "Settings.h"

namespace simcloud {

std::unique_ptr<DeviceRecords> DeviceRecords::build(const Device& d)
{
    std::unique_ptr<DeviceRecords> r(new DeviceRecords());
    // Everything below must come from this arena, not from plain new, since the snapshot holds
    // bare pointers and frees nothing itself.
    RecordArena& a = r->arena_;
    const DeviceConfig& c = d.config;

    r->device = a.make<stru_ZJ_DEVICE_INFO>();
    // Bit 0: runs on a battery; bit 1: wakes on request. A low-power device
    // of the world does both.
    r->device->iPowerMode = d.lowPower ? 3 : 0;
    r->device->iHasSim = d.hasSim ? 1 : 0;
    r->device->uiSdkVersion = d.sdkVersion;
    copyField(r->device->acDeviceId, d.id);
    copyField(r->device->acDeviceName, c.name);
    copyField(r->device->acGroupId, d.groupId);
    // A device without a SIM keeps the list empty rather than holding a blank node.
    if (d.hasSim) {
        auto* sim = a.make<stru_ZJ_SIM_NODE>();
        sim->iSimState = 1;
        copyField(sim->acIccid, d.simIccid);
        copyField(sim->acOperator, d.simOperator);
        appendNode(&r->device->stSimList, sim);
    }

    for (std::size_t i = 0; i < d.cameras.size(); ++i) {
        const Camera& cam = d.cameras[i];
        auto* rec = a.make<stru_ZJ_CAMERA_INFO>();
        rec->iCameraIndex = static_cast<int>(i);
        rec->iStreamCount = cam.streamCount;
        // An old device reports that it can rotate even when its camera entry says otherwise.
        rec->iRotateAbility = (cam.rotateAbility || d.old) ? 1 : 0;
        rec->iRingToneDecAbility = cam.ringToneBits;
        rec->iRotateType = c.rotateType;
        rec->iIrLedAbility = d.irLed ? 1 : 0;
        rec->iPopUpPlayAbility = d.popUp ? 1 : 0;
        stru_ZJ_SERSORS& s = rec->stSensors;
        // A camera without lenses reports lens 0.
        const int firstLens = cam.lenses.empty() ? 0 : cam.lenses[0].id;
        // The configuration holds one current and one default lens, and they apply to camera 0
        // only. Other cameras use their first lens for both: if camera 1 starts with lens id 3,
        // both fields become 3. The default is read from usCurLensId, so this line must stay
        // before the next.
        s.usCurLensId = static_cast<unsigned short>(i == 0 ? c.currentLens : firstLens);
        s.usValue2 = static_cast<unsigned short>(i == 0 ? c.defaultLens : s.usCurLensId);
        // Set only when there is more than one lens to choose from.
        s.usFlag = cam.lenses.size() > 1 ? 1 : 0;
        s.uiValue8 = static_cast<unsigned>(cam.lenses.size());
        for (const Lens& lens : cam.lenses) {
            auto* node = a.make<stru_ZJ_LENS_NODE>();
            node->iFlag = 1;
            node->iLensId = lens.id;
            node->iLensKind = lens.kind;
            copyField(node->acName, lens.name);
            node->dFocal = lens.focal;
            node->dValue88 = 1.0;
            node->dValue96 = lens.zoom;
            appendNode(&s.stLensList, node);
        }
        for (int k = 0; k < cam.streamCount; ++k) {
            auto* stream = a.make<stru_ZJ_STREAM_NODE>();
            stream->iStreamIndex = k;
            // Stream 0 is the large picture, 1280x720, and every further stream 640x360. With a
            // streamCount of 2 the list holds one of each.
            stream->uiWidth = k == 0 ? 1280 : 640;
            stream->uiHeight = k == 0 ? 720 : 360;
            stream->uiFrameRate = static_cast<unsigned>(d.media.frameRate);
            stream->uiEncType = 2;
            appendNode(&rec->stStreamList, stream);
        }
        r->cameras.push_back(rec);
    }

    r->ai = a.make<stru_ZJ_AI_INFO>();
    r->ai->iFaceAbility = d.faceAi ? 1 : 0;

    // The fence record is the same for every device and does not depend on its configuration.
    r->fence = a.make<stru_ZJ_FENCE_INFO>();
    r->fence->iFenceAbility = 1;
    r->fence->iMaxFenceCount = 4;
    auto* fence = a.make<stru_ZJ_FENCE_NODE>();
    fence->iFenceId = 1;
    fence->iOpenFlag = 1;
    copyField(fence->acName, "Whole picture");
    appendNode(&r->fence->stFenceList, fence);

    r->presets = a.make<stru_ZJ_PTZ_PRESET_INFO>();
    r->presets->iSupport = d.ptz ? 1 : 0;
    r->presets->iMaxPresetCount = d.ptz ? 8 : 0;
    // The count comes from the same list as the nodes below, so the two agree; the maximum of 8 is
    // not enforced here.
    r->presets->iPresetCount = static_cast<int>(c.presets.size());
    for (const Preset& p : c.presets) {
        auto* node = a.make<stru_ZJ_PTZ_PRESET_NODE>();
        node->iPresetId = p.id;
        copyField(node->acName, p.name);
        copyField(node->acPicture, p.picture);
        appendNode(&r->presets->stPresetList, node);
    }

    r->innerIot = a.make<stru_ZJ_INNER_IOT_INFO>();
    r->innerIot->iPtzAbility = d.ptz ? 1 : 0;
    r->innerIot->iLampAbility = d.lamp ? 1 : 0;
    auto* detection = a.make<stru_ZJ_IOT_PROP_NODE>();
    detection->uiIotType = 1000;
    detection->iIotId = 0;
    // The property is a pointer in the record, so its text is copied into the arena; pointing at
    // the device's own string would dangle once the configuration is edited.
    detection->pcProp = a.copy(c.detectionDoc);
    appendNode(&r->innerIot->stIotPropList, detection);

    r->iotHub = a.make<stru_ZJ_IOT_HUB_INFO>();
    r->iotHub->iHubAbility = 1;
    // As with the presets, the count and the nodes are taken from one list and must stay in step.
    r->iotHub->iItemCount = static_cast<int>(c.hubItems.size());
    for (const HubItem& h : c.hubItems) {
        auto* node = a.make<stru_ZJ_IOT_PROP_NODE>();
        node->uiIotType = static_cast<unsigned>(h.type);
        node->iIotId = static_cast<int>(h.id);
        node->pcProp = a.copy(h.prop);
        appendNode(&r->iotHub->stIotPropList, node);
    }

    r->eventTypes = a.make<stru_COS_LIST>();
    // Names are fixed in the language set at build time, so a snapshot built earlier keeps its old
    // names after the language changes.
    const int language = Settings::instance().language();
    for (int type : d.eventTypes) {
        auto* node = a.make<stru_ZJ_EVENT_TYPE_NODE>();
        node->iOpenFlag = 1;
        node->iEventType = type;
        node->pcName = a.copy(eventTypeName(type, language));
        appendNode(r->eventTypes, node);
    }
    return r;
}

} // namespace simcloud
