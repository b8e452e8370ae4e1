/*
 * Builds the Direct3D 9 device from the renderer settings and keeps the adapter and the device
 * alive for the driver's life. The calls have an order: CreateD3D9 makes the adapter, SetWindow
 * stores the window, and CreateDevice needs the first and passes on the second. CreateDevice
 * gathers creation flags and present parameters, tries the adapter with fewer and fewer samples,
 * wraps the result in a device object, then logs it and reports its capabilities. The creation
 * flags stay in m_CreateFlags, where the log text and GetCreateFlags read them.
 */
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9CapsReport.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GFXDevice9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererSettings.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IRendererSettings.h"
#include "platform/gfx/IGfxAdapter.h"
#include "platform/gfx/IGfxDevice.h"

#include <new>
#include <string>

namespace
{
// Shared by all drivers in the process. Null means the platform's own adapter; CreateD3D9 reads it
// at the moment of the call, so a later change leaves an adapter already made as it is.
CD3D9RendererDriver::AdapterFactory g_AdapterFactory = nullptr;

const char* GetDeviceTypeText(uint32_t deviceType)
{
    switch (deviceType) {
    case GFXDEVTYPE_HAL:
        return "HAL";
    case GFXDEVTYPE_REF:
        return "REF";
    case GFXDEVTYPE_SW:
        return "SW";
    default:
        return "";
    }
}

// The pure flag counts only together with the hardware flag, so that pair is tested before
// hardware alone; the other way round a pure device would be logged as plain hardware. With hal
// false the same flags read as simulated. With none of the hardware or mixed flags the text is
// software, whatever hal says.
const char* GetVertexProcessingText(uint32_t createFlags, bool hal)
{
    const bool hardware = (createFlags & platform::D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0;
    if (hardware && (createFlags & platform::D3DCREATE_PUREDEVICE) != 0) {
        return hal ? " (pure hardware vertex processing)" : " (simulated pure hardware vertex processing)";
    }
    if (hardware) {
        return hal ? " (hardware vertex processing)" : " (simulated hardware vertex processing)";
    }
    if ((createFlags & platform::D3DCREATE_MIXED_VERTEXPROCESSING) != 0) {
        return hal ? " (mixed vertex processing)" : " (simulated mixed vertex processing)";
    }
    return " (software vertex processing)";
}

const char* GetPresentIntervalText(uint32_t interval)
{
    switch (interval) {
    case GFXPRESENT_INTERVAL_DEFAULT:
        return "Presentation Interval: Default.";
    case GFXPRESENT_INTERVAL_ONE:
        return "Presentation Interval: One.";
    case GFXPRESENT_INTERVAL_TWO:
        return "Presentation Interval: Two.";
    case GFXPRESENT_INTERVAL_THREE:
        return "Presentation Interval: Three.";
    case GFXPRESENT_INTERVAL_FOUR:
        return "Presentation Interval: Four.";
    case GFXPRESENT_INTERVAL_IMMEDIATE:
        return "Presentation Interval: Immediate.";
    default:
        return "Presentation Interval: Unknown.";
    }
}

const char* GetBackBufferText(uint32_t format)
{
    switch (format) {
    case GFXFMT_A8R8G8B8:
        return "Back Buffer Bit Depth: A8R8G8B8.";
    case GFXFMT_X8R8G8B8:
        return "Back Buffer Bit Depth: X8R8G8B8.";
    case GFXFMT_R5G6B5:
        return "Back Buffer Bit Depth: R5G6B5.";
    case GFXFMT_X1R5G5B5:
        return "Back Buffer Bit Depth: X1R5G5B5.";
    case GFXFMT_A1R5G5B5:
        return "Back Buffer Bit Depth: A1R5G5B5.";
    case GFXFMT_A2R10G10B10:
        return "Back Buffer Bit Depth: A2R10G10B10.";
    default:
        return "Unknown Back Buffer Bit Depth.";
    }
}

// Each known text gives the whole size first and the used bits after it: D24X4S4 is 24 + 4 used
// bits in 32, the other 4 being padding.
const char* GetDepthStencilText(uint32_t format)
{
    switch (format) {
    case GFXFMT_D32:
        return "32-bit z-buffer using 32-bits for the depth channel..";
    case GFXFMT_D15S1:
        return "16-bit z-buffer using 15-bits for the depth channel and 1-bit for the stencil channel.";
    case GFXFMT_D24S8:
        return "32-bit z-buffer using 24-bits for the depth channel and 8-bits for the stencil channel.";
    case GFXFMT_D24X8:
        return "32-bit z-buffer using 24-bits for the depth channel.";
    case GFXFMT_D24X4S4:
        return "32-bit z-buffer using 24-bits for the depth channel and 4-bits for the stencil channel.";
    case GFXFMT_D16:
        return "16-bit z-buffer using 16-bits for the depth channel.";
    default:
        return "Unknown Depth/Stencil Buffer Bit Depth.";
    }
}

// Null means the settings have no Direct3D 9 part. Callers take that as "no extra flags" and carry
// on, not as an error.
ID3D9RendererSettings* GetDeviceSettings(IRendererSettings* settings)
{
    void* out = nullptr;
    if (settings == nullptr || !settings->QueryInterface(GFXIID_RENDERER_SETTINGS9, &out)) {
        return nullptr;
    }
    return static_cast<ID3D9RendererSettings*>(out);
}
} // namespace

void CD3D9RendererDriver::SetAdapterFactory(AdapterFactory factory)
{
    g_AdapterFactory = factory;
}

CD3D9RendererDriver::CD3D9RendererDriver()
{
    SetName("Direct3D9 Device");
    SetDriverType(1);
}

// The device goes first because a Direct3D 9 device holds a reference to the object that made it;
// with the adapter released first, the count below would report the driver's own device as a
// leftover.
CD3D9RendererDriver::~CD3D9RendererDriver()
{
    if (m_Device != nullptr) {
        // Forgotten either way: the base class must not release it again.
        IGFXDevice* device = m_Device;
        m_Device = nullptr;
        device->Release();
    }
    if (m_Direct3D != nullptr) {
        // Release returns the references that remain, so anything above 0 means somebody else
        // still holds the adapter.
        const uint32_t left = m_Direct3D->Release();
        m_Direct3D = nullptr;
        if (left > 0) {
            DebugMessage("IDirect3D9 object not cleared; %d ref counts still remaining.", int32_t(left));
        }
    }
}

bool CD3D9RendererDriver::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_RENDERER_DRIVER9) {
        *out = nullptr;
        return false;
    }
    // The reference is for the caller, who must release it. The cast to the interface comes before
    // the pointer turns into void*, because the class has several bases and the receiver casts
    // straight back to ID3D9RendererDriver; a plain this could be a different address.
    AddRef();
    *out = static_cast<ID3D9RendererDriver*>(this);
    return true;
}

// Needs CreateD3D9 to have succeeded, and makes one device per driver: a second call with a device
// in place fails. Until the device object is handed to m_Device, every early return drops it
// through deviceHolder.
HRESULT CD3D9RendererDriver::CreateDevice(IRendererSettings* settings, bool multithreaded)
{
    if (settings == nullptr || m_Direct3D == nullptr) {
        return E_FAIL;
    }
    if (m_Device != nullptr) {
        DebugError("(CD3D9RendererDriver) Pre-existing device upon driver creation. Exiting.");
        return E_FAIL;
    }
    CGFXDevice9* deviceObject = new (std::nothrow) CGFXDevice9();
    if (deviceObject == nullptr) {
        DebugError("(CD3D9RendererDriver) Failed to allocate memory for the Direct3D 9 device structure.");
        return E_OUTOFMEMORY;
    }
    // Held from here so every way out frees it unless the driver keeps it.
    deviceObject->AddRef();
    CGfxHolder<CGFXDevice9> deviceHolder(deviceObject);

    const GFXDeviceInfo* deviceInfo = settings->GetDeviceInfo();
    if (deviceInfo == nullptr) {
        DebugError("(CD3D9RendererDriver) Failed to query device information settings. Exiting.");
        return E_FAIL;
    }

    uint32_t createFlags = 0;
    // Flags from the Direct3D 9 settings are the base; vertex processing and, on request,
    // multithreading are added with OR, so nothing set there is lost.
    if (ID3D9RendererSettings* deviceSettings = GetDeviceSettings(settings)) {
        createFlags = deviceSettings->GetCreateFlagsWord();
    }
    createFlags |= GetD3DVertexProcessingFlags(settings->GetVertexProcessing());

    GFXPresentParameters parameters;
    GetPresentParameters(&parameters, settings);
    DebugMessage("Using %d samples for multisampling.", int32_t(parameters.multisampleType));
    if (multithreaded) {
        createFlags |= platform::D3DCREATE_MULTITHREADED;
    }
    // Stored before the first attempt because LogDeviceDescription reads the member, not the local
    // variable.
    m_CreateFlags = createFlags;

    const uint32_t deviceType = GetD3DDeviceType(deviceInfo->deviceType);
    platform::D3DPRESENT_PARAMETERS d3dParameters;
    GetD3DPresentParameters(&d3dParameters, parameters);
    CGfxHolder<platform::IGfxDevice> device;
    HRESULT hr = m_Direct3D->CreateDevice(deviceInfo->adapterOrdinal, deviceType, m_Window, createFlags,
                                          &d3dParameters, device.Receive());
    // Hardware may list a sample count it then cannot make: step down to
    // none before giving up.
    while (FAILED(hr) && parameters.multisampleType > 0) {
        // A request for 4 samples that keeps failing is tried with 4, 3, 2, 1 and 0, five attempts
        // in all. The device reads d3dParameters, so the lowered count takes effect only through
        // the conversion below.
        --parameters.multisampleType;
        DebugMessage("First attempt at device creation failed; now attempting to use %d samples for "
                     "multisampling.",
                     int32_t(parameters.multisampleType));
        GetD3DPresentParameters(&d3dParameters, parameters);
        hr = m_Direct3D->CreateDevice(deviceInfo->adapterOrdinal, deviceType, m_Window, createFlags, &d3dParameters,
                                      device.Receive());
    }
    // A success code without a device becomes E_FAIL, so the caller never sees success with
    // nothing made.
    if (FAILED(hr) || !device) {
        DebugError("Could not create a Direct3D 9 renderering device.");
        return FAILED(hr) ? hr : E_FAIL;
    }

    deviceObject->SetDevice(device.Get());
    device.Reset();
    // Detach passes the holder's reference to m_Device without releasing it; the destructor's
    // Release is its counterpart.
    m_Device = deviceHolder.Detach();

    // By now parameters holds the sample count that worked, not necessarily the one the settings
    // asked for.
    LogDeviceDescription(parameters, settings);

    hr = ReportDeviceCaps(m_VerboseCapsReport);
    // The driver already owns the device here, so this failure leaves it in place and GetDevice
    // still gives it.
    if (FAILED(hr)) {
        DebugMessage("ERROR: Unable to check device capabilities immediately after the device is created.");
        return hr;
    }
    return S_OK;
}

void CD3D9RendererDriver::LogDeviceDescription(const GFXPresentParameters& parameters,
                                               IRendererSettings* settings) const
{
    const bool fullScreen = parameters.fullScreen != 0;
    DebugMessage("Game Resolution: %ld x %ld (%s)", long(parameters.backBufferWidth),
                 long(parameters.backBufferHeight), fullScreen ? "full screen mode" : "windowed mode");

    const uint32_t deviceType = settings->GetDeviceType();
    const GFXAdapterInfo* adapter = settings->GetAdapterInfo();
    // Copied into a string so that missing adapter information logs as empty text instead of a
    // null pointer reaching %s.
    const std::string description = adapter != nullptr ? adapter->identifier.description : "";
    DebugMessage("%s%s: %s", GetDeviceTypeText(deviceType),
                 GetVertexProcessingText(m_CreateFlags, deviceType == GFXDEVTYPE_HAL), description.c_str());
    DebugMessage("%s", GetPresentIntervalText(parameters.presentationInterval));
    if (fullScreen) {
        DebugMessage("Refresh Rate: %dhz.", int32_t(parameters.fullScreenRefreshRate));
    }
    DebugMessage("%s", GetBackBufferText(parameters.backBufferFormat));
    // GetPresentParameters fills in the depth format only when the automatic depth buffer is on,
    // so it is described only then.
    if (parameters.enableAutoDepthStencil != 0) {
        DebugMessage("%s", GetDepthStencilText(parameters.autoDepthStencilFormat));
    }
}

// Can be called again at any time after CreateDevice; it asks the device afresh and keeps no
// result. The holder gives back the reference GetDevice took.
HRESULT CD3D9RendererDriver::ReportDeviceCaps(bool verbose)
{
    if (m_Device == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(GetDevice());
    if (!device) {
        return E_FAIL;
    }
    platform::D3DCAPS9 caps;
    const HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) {
        DebugError("Unable to query the Direct3D 9 device capabilities.");
        return hr;
    }
    ReportD3D9DeviceCaps(caps, verbose);
    return S_OK;
}

// The output is reset before settings is looked at, so null settings leave defaults rather than
// old values. SetWindow must come earlier, since m_Window is copied as it stands.
void CD3D9RendererDriver::GetPresentParameters(GFXPresentParameters* parameters, IRendererSettings* settings)
{
    if (parameters == nullptr) {
        return;
    }
    *parameters = GFXPresentParameters{};
    if (settings == nullptr) {
        return;
    }
    GFXDisplayMode mode;
    settings->GetDisplayMode(&mode);
    parameters->backBufferWidth = mode.width;
    parameters->backBufferHeight = mode.height;
    parameters->backBufferFormat = settings->GetBackBufferFormat();
    parameters->backBufferCount = settings->GetBackBufferCount();
    parameters->multisampleType = settings->GetMultisampleType();
    parameters->multisampleQuality = settings->GetMultisampleQuality();
    parameters->swapEffect = settings->GetSwapEffect();
    parameters->deviceWindow = m_Window;
    parameters->fullScreen = settings->IsWindowed() ? 0 : 1;
    parameters->enableAutoDepthStencil = settings->UsesDepthBuffer() ? 1 : 0;
    if (parameters->enableAutoDepthStencil != 0) {
        parameters->autoDepthStencilFormat = settings->GetDepthStencilFormat();
    }
    if (ID3D9RendererSettings* deviceSettings = GetDeviceSettings(settings)) {
        // This writes to the settings object: the flags are first set there from the clip and
        // depth choices, then read back as one word and translated. Reading the word without this
        // step would give whatever was set last.
        deviceSettings->SetPresentFlags(settings->GetDeviceClip(), settings->UsesDepthBuffer(), false, false);
        parameters->flags = GetGFXPresentFlags(deviceSettings->GetPresentFlagsWord());
    }
    parameters->fullScreenRefreshRate = settings->GetRefreshRate();
    parameters->presentationInterval = settings->GetPresentInterval();
}

HRESULT CD3D9RendererDriver::CreateD3D9()
{
    if (m_Direct3D != nullptr) {
        EchoDebugMessage("ERROR: (CD3D9RendererDriver) IDirect3D9 object already created before ::CreateD3D9.");
        return E_FAIL;
    }
    m_Direct3D = g_AdapterFactory != nullptr ? g_AdapterFactory() : platform::CreateGfxAdapter();
    if (m_Direct3D == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9RendererDriver) Failed to create IDirect3D9 object.");
        return E_FAIL;
    }
    return S_OK;
}

// Reaches a device only through CreateDevice, so a window set afterwards does not change an
// existing one.
void CD3D9RendererDriver::SetWindow(platform::SWindow* window)
{
    m_Window = window;
}

// The caller gets a reference of its own and must release it; null before CreateD3D9.
platform::IGfxAdapter* CD3D9RendererDriver::GetDirect3D()
{
    if (m_Direct3D != nullptr) {
        m_Direct3D->AddRef();
    }
    return m_Direct3D;
}

// Looks through the engine's device object to the platform device inside. The holder drops the
// reference QueryInterface gave for the wrapper, after the return value has been taken. The device
// comes with a reference for the caller, which ReportDeviceCaps leaves to a CGfxHolder.
platform::IGfxDevice* CD3D9RendererDriver::GetDevice()
{
    if (m_Device == nullptr) {
        return nullptr;
    }
    void* out = nullptr;
    if (!m_Device->QueryInterface(GFXIID_DEVICE9, &out)) {
        return nullptr;
    }
    CGfxHolder<IGFXDevice9> deviceObject(static_cast<IGFXDevice9*>(out));
    return deviceObject->GetDevice();
}

uint32_t CD3D9RendererDriver::GetCreateFlags() const
{
    return m_CreateFlags;
}
