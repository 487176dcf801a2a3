/*
 * Serves a Character's images and sounds from slots that decode on first request and keep the
 * outcome, success or error, for every later call. Each public accessor takes the store mutex and
 * goes through decodedSlot or soundBytes/decodedSound. Those check the slot's flag before touching
 * the file bytes, so a damaged body is decoded once and its error string is returned from then on.
 * Added images and sounds are pushed as new slots already in final form, and the index returned is
 * the slot's position.
 */
#include "character/acs/acs_store.h"

#include "character/acs/acs_sound.h"

#include <string>

namespace acs {

namespace {

// All decoded images of one character together; Genie needs under 10 MB.
constexpr std::size_t kMaxDecodedBytes = 256u << 20;

}  // namespace

std::size_t Character::imageCount() const { return m_store->images.size(); }
std::size_t Character::soundCount() const { return m_store->sounds.size(); }

namespace {

// Called with the store's mutex held.
detail::ImageSlot* decodedSlot(detail::Store& store, std::size_t index, std::uint8_t transparentIndex)
{
    // An out-of-range index gives nullptr; any other index returns its slot, whose image may be
    // null with error set.
    if (index >= store.images.size())
        return nullptr;
    detail::ImageSlot& slot = store.images[index];
    // decoded is set before decoding, so a failed body is never retried. Slots made by addImage
    // arrive with it set and so never read their unused locator.
    if (!slot.decoded) {
        slot.decoded = true;
        auto image = std::make_unique<Image>();
        auto region = std::make_unique<Region>();
        const std::span<const std::uint8_t> body(store.file.data() + slot.locator.offset, slot.locator.size);
        if (detail::decodeImageBody(body, image.get(), region.get(), &slot.error)) {
            const std::size_t bytes = image->pixels.size() + region->rects.size() * sizeof(Rect);
            // Subtracting from the cap rather than adding to decodedBytes cannot wrap, since
            // decodedBytes never passes the cap. With 250 MB counted, a 10 MB image exceeds the 6
            // MB left and is refused, and the slot's image and region stay null.
            if (bytes > kMaxDecodedBytes - store.decodedBytes) {
                slot.error = "image: decoded images exceed " + std::to_string(kMaxDecodedBytes >> 20) + " MB";
            } else {
                store.decodedBytes += bytes;
                slot.image = std::move(image);
                slot.region = std::move(region);
            }
        }
    }
    // Added images carry no region, so one is built from the pixels with the character's
    // transparent index on first request and kept.
    if (slot.image && !slot.region)
        slot.region = std::make_unique<Region>(regionFromPixels(*slot.image, transparentIndex));
    return &slot;
}

}  // namespace

const Image* Character::image(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot ? slot->image.get() : nullptr;
}

const Region* Character::imageRegion(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot ? slot->region.get() : nullptr;
}

std::string Character::imageError(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    if (index >= m_store->images.size())
        return "no image " + std::to_string(index);
    // The range check above makes slot non-null here; asking for the error also triggers the
    // decode.
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot->error;
}

namespace {

const std::vector<std::uint8_t>* soundBytes(detail::Store& store, std::size_t index)
{
    if (index >= store.sounds.size())
        return nullptr;
    detail::SoundSlot& slot = store.sounds[index];
    // File-backed sounds copy their byte range out of the file once; sounds from addSound already
    // hold their bytes.
    if (!slot.wav) {
        const auto begin = store.file.begin() + slot.locator.offset;
        slot.wav = std::make_unique<std::vector<std::uint8_t>>(begin, begin + slot.locator.size);
    }
    return slot.wav.get();
}

detail::SoundSlot* decodedSound(detail::Store& store, std::size_t index)
{
    const std::vector<std::uint8_t>* wav = soundBytes(store, index);
    if (!wav)
        return nullptr;
    detail::SoundSlot& slot = store.sounds[index];
    // pcmTried makes a failing decodeWav run only once; its error stays in the slot and pcm stays
    // null.
    if (!slot.pcmTried) {
        slot.pcmTried = true;
        if (std::optional<Pcm> pcm = decodeWav(*wav, &slot.error))
            slot.pcm = std::make_unique<Pcm>(std::move(*pcm));
    }
    return &slot;
}

}  // namespace

const std::vector<std::uint8_t>* Character::sound(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    return soundBytes(*m_store, index);
}

const Pcm* Character::soundPcm(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot* slot = decodedSound(*m_store, index);
    return slot ? slot->pcm.get() : nullptr;
}

std::string Character::soundError(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot* slot = decodedSound(*m_store, index);
    return slot ? slot->error : "no sound " + std::to_string(index);
}

std::uint32_t Character::addImage(Image image)
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot slot;
    // Setting decoded keeps decodedSlot from reading the zero locator. A mismatched image still
    // takes an index and reports its error through imageError.
    slot.decoded = true;
    // Kept out of reach of the renderer and writer, which index pixels by the size.
    if (image.pixels.size() != std::size_t(image.width) * image.height)
        slot.error = "image: pixel count does not match its size";
    else
        slot.image = std::make_unique<Image>(std::move(image));
    m_store->images.push_back(std::move(slot));
    return std::uint32_t(m_store->images.size() - 1);
}

std::uint16_t Character::addSound(std::vector<std::uint8_t> wav)
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot slot;
    slot.wav = std::make_unique<std::vector<std::uint8_t>>(std::move(wav));
    m_store->sounds.push_back(std::move(slot));
    return std::uint16_t(m_store->sounds.size() - 1);
}
}  // namespace acs
